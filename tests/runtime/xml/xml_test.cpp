/*
 * Checks that parseXml turns down any DOCTYPE and malformed text with an error that names the
 * problem, and that the tree it returns can be read without guarding each step. A good parse is
 * asserted first and then walked from root() through child(), attr(), text() and their integer
 * forms. A missing element is an XmlElement too, one that does not exist and reads as empty text
 * or 0, so calls can be chained to any depth.
 */
#include "runtime/xml/xml.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Xml, RefusesDoctypeAndMalformedInput) {
  struct Case {
    const char* name;
    std::string text;
    // A piece of the expected error, searched for inside the message, so the rest of the wording
    // is free to change.
    const char* message;
  };
  // The declaration alone is enough for refusal: the bare doctype, with no entity and no outside
  // file, gets the same error as the others.
  const Case cases[] = {
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
       "DOCTYPE"},
      {"entity expansion",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;&b;</r>",
       "DOCTYPE"},
      {"external DTD", "<!DOCTYPE r SYSTEM \"https://dtd.example.com/r.dtd\"><r/>", "DOCTYPE"},
      {"bare doctype", "<!DOCTYPE r><r/>", "DOCTYPE"},
      {"empty", "", "XML"},
      {"blank", "  \n", "XML"},
      {"unclosed", "<r><L1>3</L1>", "malformed"},
      {"mismatched", "<r></s>", "malformed"},
      {"bad attribute", "<r id=1/>", "malformed"},
      {"two roots", "<a/><b/>", "more than one root"},
      {"text only", "not xml", "XML"},
      {"truncated", "<r><L1>3</L", "malformed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = parseXml(c.text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
}

TEST(Xml, UndeclaredEntityIsNotExpanded) {
  auto r = parseXml("<r a=\"&ext;\">&ext;&amp;&#65;</r>");
  ASSERT_TRUE(r) << r.error();
  // An entity nobody declared stays as written, while the built-in &amp; and the numeric &#65; are
  // decoded to & and A.
  EXPECT_EQ(r->root().text(), "&ext;&A");
  EXPECT_EQ(r->root().attr("a"), "&ext;");
}

TEST(Xml, VersionListReadsEveryEpisode) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<versions>\n";
  for (int i = 1; i <= 25; ++i) {
    // The values run 2, 3, 1 and repeat: L1 holds 2, L2 holds 3, L3 holds 1. A lookup that lands
    // on the next element is then noticed.
    text += "  <L" + std::to_string(i) + ">" + std::to_string(i % 3 + 1) + "</L" +
            std::to_string(i) + ">\n";
  }
  text += "  <!-- comment --><L26><![CDATA[7]]></L26>\n</versions>";
  auto r = parseXml(text);
  ASSERT_TRUE(r) << r.error();
  XmlElement root = r->root();
  EXPECT_EQ(root.name(), "versions");
  // Twenty-five numbered elements and L26; the comment and the line breaks between elements are
  // not children.
  EXPECT_EQ(root.children().size(), 26u);
  for (int i = 1; i <= 25; ++i) {
    EXPECT_EQ(root.childText("L" + std::to_string(i)), std::to_string(i % 3 + 1));
  }
  EXPECT_EQ(root.child("L26").textInt(), 7) << "CDATA counts as text";
  EXPECT_EQ(root.childText("L27"), "");
  EXPECT_EQ(root.child("L27").textInt(), 0);
}

TEST(Xml, AttributesOfNamedChildrenWithForgivingReads) {
  auto r = parseXml(R"(<promo>
    <enabled id="YES"/>
    <remind id=" 3 "/>
    <version id="1.25"/>
    <count id="12abc"/>
    <neg id="-4"/>
    <plus id="+8"/>
    <huge id="99999999999999999999"/>
    <nested><inner id="5">hello <b>bold</b> world</inner></nested>
  </promo>)");
  ASSERT_TRUE(r) << r.error();
  // attr() gives the text as it stands, while attrInt() wants a whole integer. Outer spaces and a
  // sign are accepted, so " 3 " is 3 and "+8" is 8. "1.25", "12abc" and a number too large for the
  // type give 0, not the part that could be read.
  XmlElement root = r->root();
  EXPECT_EQ(root.child("enabled").attr("id"), "YES");
  EXPECT_EQ(root.child("enabled").attrInt("id"), 0);
  EXPECT_EQ(root.child("remind").attrInt("id"), 3);
  EXPECT_EQ(root.child("version").attr("id"), "1.25");
  EXPECT_EQ(root.child("version").attrInt("id"), 0);
  EXPECT_EQ(root.child("count").attrInt("id"), 0);
  EXPECT_EQ(root.child("neg").attrInt("id"), -4);
  EXPECT_EQ(root.child("plus").attrInt("id"), 8);
  EXPECT_EQ(root.child("huge").attrInt("id"), 0);
  EXPECT_EQ(root.child("nested").child("inner").attrInt("id"), 5);
  // Only the element's own text is joined: "hello " and " world" leave two spaces, and the "bold"
  // of the inner element is left out.
  EXPECT_EQ(root.child("nested").child("inner").text(), "hello  world");

  // Missing elements and attributes, at any depth.
  EXPECT_FALSE(root.child("absent").exists());
  EXPECT_EQ(root.child("absent").attr("id"), "");
  EXPECT_EQ(root.child("absent").child("deeper").attrInt("id"), 0);
  EXPECT_EQ(root.child("enabled").attr("name"), "");
  EXPECT_EQ(root.child("enabled").attrInt("name"), 0);
  EXPECT_TRUE(root.child("absent").children().empty());
  // An element made with no document behind it reads like a missing one.
  EXPECT_EQ(XmlElement().name(), "");
}

}  // namespace
}  // namespace qm
