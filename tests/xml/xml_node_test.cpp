// The node model: names, texts, attributes, searches, siblings and ownership.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xml_test_util.h"

namespace tarvelo {
namespace {

using test::Load;

TEST(XmlNode, NameSpaceFollowsTheName) {
    TvekXMLNode2 node;
    EXPECT_EQ(node.name(), "");
    EXPECT_EQ(node.NameSpace(), "");
    node.setName("a:b:c");
    // The namespace is the text before the first ':', so "a:b:c" gives "a". A name without ':'
    // gives "".
    EXPECT_EQ(node.NameSpace(), "a");
    node.setName("xs:element");
    EXPECT_EQ(node.NameSpace(), "xs");
    node.setName("element");
    EXPECT_EQ(node.NameSpace(), "");
}

TEST(XmlNode, IsCDATAFollowsTheText) {
    TvekXMLNode2 node;
    EXPECT_FALSE(node.isCDATA());
    node.setText("a > b");
    // The text counts as CDATA when it contains '<' or '>'. An '&' alone does not count, and the
    // text is returned unchanged.
    EXPECT_TRUE(node.isCDATA());
    node.setText("<");
    EXPECT_TRUE(node.isCDATA());
    node.setText("a & b");
    EXPECT_FALSE(node.isCDATA());
    EXPECT_EQ(node.text(), "a & b");
    node.setText("");
    EXPECT_EQ(node.text(), "");
}

TEST(XmlNode, AttributeReadsAndWrites) {
    TvekXMLNode2 node;
    node.setAttribute("a", "1");
    node.setAttribute("b", "");
    node.setAttribute("a", "2");  // replaced in place
    node.setAttribute("c", "3");  // appended
    ASSERT_EQ(node.attributecount(), 3);
    EXPECT_EQ(node.attributeName(0), "a");
    EXPECT_EQ(node.attribute(0), "2");
    // An absent attribute and an empty one read the same through attribute(name). Use
    // indexOfAttribute to tell them apart.
    EXPECT_EQ(node.attribute("b"), "");        // present and empty
    EXPECT_EQ(node.attribute("missing"), "");  // absent reads the same
    EXPECT_EQ(node.indexOfAttribute("c"), 2);
    // Attribute lookup is case-sensitive, unlike TStringList::IndexOf.
    EXPECT_EQ(node.indexOfAttribute("C"), -1);  // exact comparison

    node.setAttribute(1, "x");
    EXPECT_EQ(node.attribute("b"), "x");
    node.setAttribute(3, "ignored");  // at or beyond the count: nothing happens
    EXPECT_EQ(node.attributecount(), 3);
    EXPECT_EQ(node.attribute(3), "");
    EXPECT_EQ(node.attributeName(99), "");

    // A negative index throws, whereas an index at or past the count is ignored or reads "".
    EXPECT_THROW(node.attribute(-1), std::out_of_range);
    EXPECT_THROW(node.attributeName(-1), std::out_of_range);
    EXPECT_THROW(node.setAttribute(-1, "v"), std::out_of_range);
    EXPECT_THROW(node.attributes()[-1], std::out_of_range);
    // A node without children throws on index 0.
    EXPECT_THROW(node.childNodes()[0], std::out_of_range);
}

TEST(XmlNode, ReadAttributesTurnIntoObjectsOnRequest) {
    const auto document = Load("<a x='1' y=\"2\"><b z='3'/></a>");
    const auto& list = document->attributes();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->name, "x");
    EXPECT_EQ(list[1]->value, "2");
    document->setAttribute("x", "changed");
    document->setAttribute("w", "new");
    // The objects in the list follow later writes made by name, and appended attributes join the
    // list.
    EXPECT_EQ(list[0]->value, "changed");
    EXPECT_EQ(document->attributes().Count(), 3);
    TvekXMLNode2* b = document->childNodes()[0];
    b->setAttribute(0, "4");
    EXPECT_EQ(b->attribute("z"), "4");
    // The rendering uses a Latin-1 declaration, CRLF line breaks, two-space indents and single
    // quotes. A childless element is written self-closing, and attributes keep their first-set
    // order.
    EXPECT_EQ(document->xmlText(),
              "<?xml version='1.0' encoding='ISO-8859-1' ?>\r\n"
              "<a x='changed' y='2' w='new'>\r\n  <b z='4'/>\r\n</a>");
}

TEST(XmlNode, FindChildByNameOrder) {
    const auto document = Load("<r><a><t id='1'><t id='0'/></t></a><t id='2'/><r id='self'/></r>");
    const TvekXMLNode2* deep = document->findChildByName("t", true);
    ASSERT_NE(deep, nullptr);
    // The deep search is depth-first and checks each child before that child's subtree. So t
    // id='1' inside the earlier child a beats the later direct child t id='2'.
    EXPECT_EQ(deep->attribute("id"), "1");  // inside an earlier child wins
    const TvekXMLNode2* direct = document->findChildByName("t", false);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->attribute("id"), "2");
    EXPECT_EQ(document->childNodes()[0]->findChildByName("t", false)->attribute("id"), "1");
    // The search starts with the children, so the root r never matches itself and the direct child
    // r id='self' is found.
    EXPECT_EQ(document->findChildByName("r", true)->attribute("id"), "self");  // never itself
    EXPECT_EQ(document->childNodes()[0]->findChildByName("a", true), nullptr);
    EXPECT_EQ(document->findChildByName("missing", true), nullptr);
}

// The result is compared with a recursive reference search, starting from every node and using
// names at several depths plus the absent "x".
TEST(XmlNode, FindChildByNameMatchesTheRecursiveDefinition) {
    const auto document =
        Load("<r><a><b/><c><b/><d/></c></a><d><a/><c/></d><b><c><e/></c></b><e/></r>");
    std::function<const TvekXMLNode2*(const TvekXMLNode2&, const std::string&)> direct =
        [&](const TvekXMLNode2& node, const std::string& name) -> const TvekXMLNode2* {
        for (int i = 0; i < node.childNodes().Count(); ++i) {
            const TvekXMLNode2* child = node.childNodes()[i];
            if (child->name() == name) {
                return child;
            }
            if (const TvekXMLNode2* found = direct(*child, name)) {
                return found;
            }
        }
        return nullptr;
    };
    std::vector<const TvekXMLNode2*> all{document.get()};
    // The loop uses an index rather than iterators because push_back can move the vector's storage
    // while the loop grows the list level by level.
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int c = 0; c < all[i]->childNodes().Count(); ++c) {
            all.push_back(all[i]->childNodes()[c]);
        }
    }
    for (const TvekXMLNode2* start : all) {
        for (const std::string name : {"a", "b", "c", "d", "e", "r", "x"}) {
            EXPECT_EQ(start->findChildByName(name, true), direct(*start, name));
        }
    }
}

TEST(XmlNode, NextSiblingMatchesAScanOfTheParent) {
    const auto document = Load("<r><a/><b><c/><d/></b><e/></r>");
    // Nodes added after loading are included to show that they join the sibling chain like parsed
    // ones.
    TvekXMLNode2* added = document->addChildByName("f");
    added->addChildByName("g");
    std::vector<const TvekXMLNode2*> all{document.get()};
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int c = 0; c < all[i]->childNodes().Count(); ++c) {
            all.push_back(all[i]->childNodes()[c]);
        }
    }
    for (const TvekXMLNode2* node : all) {
        const TvekXMLNode2* expected = nullptr;
        // The expected sibling is the next entry in the parent's child list. It is null for a last
        // child and for the root, which has no parent.
        if (const TvekXMLNode2* parent = node->ParentNode()) {
            const auto& siblings = parent->childNodes();
            for (int i = 0; i < siblings.Count(); ++i) {
                if (siblings[i] == node && i + 1 < siblings.Count()) {
                    expected = siblings[i + 1];
                }
            }
        }
        EXPECT_EQ(node->NextSibling(), expected) << node->name();
    }
    EXPECT_EQ(document->NextSibling(), nullptr);
    EXPECT_EQ(document->FirstChild()->name(), "a");
    EXPECT_EQ(added->FirstChild()->name(), "g");
    EXPECT_EQ(document->childNodes()[0]->FirstChild(), nullptr);
}

TEST(XmlNode, AddChildByNameOnADetachedTree) {
    // This node belongs to no document. Its added children get it as their parent but have no
    // owner document.
    TvekXMLNode2 root;
    root.setName("root");
    TvekXMLNode2* child = nullptr;
    // Adding 100 children exercises list growth. The checks on entry 41 confirm that attributes
    // and sibling links survive it.
    for (int i = 0; i < 100; ++i) {
        child = root.addChildByName(std::string("c").append(std::to_string(i)));
        child->setText("t");
        child->setAttribute("i", std::to_string(i));
    }
    ASSERT_EQ(root.childNodes().Count(), 100);
    EXPECT_EQ(root.childNodes()[99], child);
    EXPECT_EQ(child->ParentNode(), &root);
    EXPECT_EQ(child->ownerDocument(), nullptr);
    EXPECT_EQ(root.childNodes()[41]->attribute("i"), "41");
    EXPECT_EQ(root.childNodes()[41]->NextSibling(), root.childNodes()[42]);
}

TEST(XmlNode, OwnerDocument) {
    const auto document = Load("<r><a><b/></a></r>");
    // The document is its own root, so its owner document and parent are both null. Its
    // descendants and added children point to it.
    EXPECT_EQ(document->ownerDocument(), nullptr);
    EXPECT_EQ(document->ParentNode(), nullptr);
    const TvekXMLNode2* b = document->findChildByName("b", true);
    EXPECT_EQ(b->ownerDocument(), document.get());
    EXPECT_EQ(document->addChildByName("x")->ownerDocument(), document.get());
}

TEST(XmlNode, NamespaceURIResolvesThroughAncestors) {
    const auto document = Load(
        "<xs:schema xmlns:xs='urn:xs' xmlns='urn:default'>"
        "<xs:element><p:x xmlns:p='urn:p'><p:y/><xs:z xmlns:xs='urn:inner'/></p:x>"
        "<plain/><q:unbound/></xs:element><n xmlns=''/></xs:schema>");
    // A prefix resolves through the nearest xmlns:prefix on the node itself or its ancestors. Here
    // the inner xmlns:xs on xs:z shadows the outer one. Unprefixed names use the nearest default
    // xmlns, an unbound prefix gives "", and xmlns='' clears the default.
    EXPECT_EQ(document->namespaceURI(), "urn:xs");
    const TvekXMLNode2* element = document->childNodes()[0];
    EXPECT_EQ(element->namespaceURI(), "urn:xs");
    EXPECT_EQ(element->findChildByName("p:y", true)->namespaceURI(), "urn:p");
    EXPECT_EQ(element->findChildByName("xs:z", true)->namespaceURI(), "urn:inner");
    EXPECT_EQ(element->findChildByName("plain", true)->namespaceURI(), "urn:default");
    EXPECT_EQ(element->findChildByName("q:unbound", true)->namespaceURI(), "");
    EXPECT_EQ(document->findChildByName("n", false)->namespaceURI(), "");
}

TEST(XmlNode, ReloadReplacesTheWholeTree) {
    const auto document = Load("<r a='1'>t<x><y/></x></r>");
    document->childNodes()[0]->setText("changed");
    // Reloading drops the old text, attributes and children, including edits made after the first
    // load.
    document->loadFromText("<s/>");
    EXPECT_EQ(document->name(), "s");
    EXPECT_EQ(document->text(), "");
    EXPECT_EQ(document->attributecount(), 0);
    EXPECT_EQ(document->childNodes().Count(), 0);
    EXPECT_EQ(document->lastError(), "");
}

TEST(XmlNode, ReusedDocumentGivesTheSameTreesAsFreshOnes) {
    // A document recycles the memory of its previous tree; loads of different sizes in turn
    // must give exactly what a fresh document gives.
    std::string big = "<r>";
    // The big text has 20000 items. Alternating big and small loads makes the recycled memory both
    // grow and shrink.
    for (int i = 0; i < 20000; ++i) {
        big += "<item n='" + std::to_string(i) + "'>text " + std::to_string(i) + "<x/></item>";
    }
    big += "</r>";
    const std::string small = "<s a='1'><t>u</t></s>";
    TvekXMLParser2 reused;
    for (const std::string* text :
         std::vector<const std::string*>{&big, &small, &big, &small, &small, &big}) {
        reused.loadFromText(*text);
        EXPECT_EQ(reused.xmlText(), Load(*text)->xmlText());
    }
    // The last load was big, so entry 19999 exists.
    EXPECT_EQ(reused.childNodes()[19999]->attribute("n"), "19999");
    // Bytes that the caller keeps, and even the document's own source text, load the same.
    reused.loadFromBytes(small);
    EXPECT_EQ(reused.xmlText(), Load(small)->xmlText());
    reused.loadFromBytes(big);
    // Here the input is the document's own source text, so it overlaps the buffer being replaced,
    // and the result must still match a fresh load.
    reused.loadFromBytes(reused.sourceText());
    EXPECT_EQ(reused.xmlText(), Load(big)->xmlText());
    EXPECT_EQ(reused.childNodes()[19999]->text(), "text 19999");
}

}  // namespace
}  // namespace tarvelo
