/*
 * Gives callers a forgiving way to read XML on top of pugixml. Text enters through parseXml, which
 * hands back an owning document or an error; root() yields the first element view, and child() and
 * children() step down from it. A lookup that finds nothing returns a missing element, so a chain
 * of lookups needs no check between its steps. Number reads go through parseXmlInt.
 */
#include "runtime/xml/xml.h"

#include <charconv>
#include <cstring>

namespace qm {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

int64_t parseXmlInt(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  // from_chars accepts a leading minus but not a plus, so the plus is taken off here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 0;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Leftover characters or a value beyond int64_t count as no number: " +12 " gives 12, "12px"
  // gives 0.
  if (ec != std::errc() || p != s.data() + s.size()) return 0;
  return v;
}

std::string XmlElement::name() const {
  return exists() ? node_.name() : "";
}

XmlElement XmlElement::child(std::string_view name) const {
  if (!exists()) return {};
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && name == c.name()) return XmlElement(c);
  }
  return {};
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> out;
  if (!exists()) return out;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.emplace_back(c);
  }
  return out;
}

std::string XmlElement::attr(std::string_view name) const {
  if (!exists()) return "";
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
    if (name == a.name()) return a.value();
  }
  return "";
}

int64_t XmlElement::attrInt(std::string_view name) const {
  return parseXmlInt(attr(name));
}

std::string XmlElement::text() const {
  std::string out;
  if (!exists()) return out;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
    // Looks at direct children only, so words inside a nested element are left out.
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
  return out;
}

int64_t XmlElement::textInt() const {
  return parseXmlInt(text());
}

// The pugi document sits on the heap, so moving an XmlDocument leaves its nodes in place and views
// taken earlier still hold.
XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}

XmlElement XmlDocument::root() const {
  return XmlElement(doc_->document_element());
}

Result<XmlDocument> parseXml(std::string_view text) {
  XmlDocument d;
  // pugixml never fetches DTDs or external entities; parse_doctype keeps a DOCTYPE visible so it
  // can be refused instead of silently skipped.
  const unsigned opts = pugi::parse_default | pugi::parse_doctype;
  pugi::xml_parse_result r =
      d.doc_->load_buffer(text.data(), text.size(), opts, pugi::encoding_utf8);
  if (!r) {
    return Error{std::string("malformed XML at offset ") + std::to_string(r.offset) + ": " +
                 r.description()};
  }
  int roots = 0;
  // pugixml itself accepts several top-level elements, so they are counted here.
  for (pugi::xml_node c = d.doc_->first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_doctype) return Error{"XML with a DOCTYPE is refused"};
    if (c.type() == pugi::node_element) ++roots;
  }
  if (roots > 1) return Error{"XML has more than one root element"};
  if (!d.doc_->document_element()) return Error{"XML has no root element"};
  return d;
}

}  // namespace qm
