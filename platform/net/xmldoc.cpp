/*
 * Parse lets pugixml build a temporary document, Copy walks it recursively into Node values, and
 * the lookups then touch nothing but those copies. Comments, and text after the first non-empty
 * piece, are dropped on the way.
 */
#include "platform/net/xmldoc.h"

#include <pugixml.hpp>

namespace xmldoc {

namespace {

bool Copy(const pugi::xml_node& from, Node* to, int depth, int maxDepth)
{
    // The document node is depth 0 and a top element depth 1, so a maxDepth of 1 accepts a lone
    // root element and refuses one that has a child element.
    if (depth > maxDepth)
        return false;
    to->name = from.name();
    for (const pugi::xml_attribute& a : from.attributes())
        to->attributes.emplace(a.name(), a.value());
    for (const pugi::xml_node& child : from.children()) {
        if (child.type() == pugi::node_element) {
            to->children.emplace_back();
            // The pointer to the new back element stays valid, since the recursion grows that
            // child's own vector and not this one.
            if (!Copy(child, &to->children.back(), depth + 1, maxDepth))
                return false;
        } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && to->text.empty()) {
            to->text = child.value();
        }
    }
    return true;
}

} // namespace

std::string Node::Attribute(const std::string& key) const
{
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

const Node* Node::FindFirst(std::string_view wanted) const
{
    for (const Node& child : children) {
        if (child.name == wanted)
            return &child;
        if (const Node* found = child.FindFirst(wanted))
            return found;
    }
    return nullptr;
}

bool Parse(std::string_view text, Node* root, int maxDepth)
{
    *root = Node{};
    pugi::xml_document doc;
    // No entity beyond the five predefined ones is ever expanded: pugixml reads no DTD.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result)
        return false;
    if (!Copy(doc, root, 0, maxDepth)) {
        *root = Node{};
        return false;
    }
    return true;
}

} // namespace xmldoc
