#pragma once
// Remote XML documents (version lists, promotion documents). Parsing never loads a DTD or an
// external entity, and any document that declares a DOCTYPE is refused outright.
//
// Reading is forgiving by design: a missing element or attribute reads as "" and, where a whole
// number is taken, as 0; so is text that is not a plain whole number.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "runtime/core/result.h"

namespace qm {

// A view of one element; stays valid while its XmlDocument lives. A missing element is a valid
// object for which every read is empty.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(pugi::xml_node node) : node_(node) {}

  bool exists() const { return node_.type() == pugi::node_element; }
  std::string name() const;
  // The first child element of that name.
  XmlElement child(std::string_view name) const;
  std::vector<XmlElement> children() const;
  std::string attr(std::string_view name) const;
  int64_t attrInt(std::string_view name) const;
  // The element's text (its character data and CDATA, concatenated).
  std::string text() const;
  int64_t textInt() const;
  // Text of the named child element.
  std::string childText(std::string_view name) const { return child(name).text(); }

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  XmlDocument();
  XmlDocument(XmlDocument&&) noexcept = default;
  XmlDocument& operator=(XmlDocument&&) noexcept = default;

  XmlElement root() const;

 private:
  friend Result<XmlDocument> parseXml(std::string_view text);
  std::unique_ptr<pugi::xml_document> doc_;
};

Result<XmlDocument> parseXml(std::string_view text);

// A whole number with optional sign and surrounding blanks, else 0.
int64_t parseXmlInt(std::string_view text);

}  // namespace qm
