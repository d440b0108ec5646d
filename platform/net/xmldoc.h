// A read-only XML tree over pugixml, for service replies: the document is parsed whole and copied
// into plain nodes, so that callers need no parser header. Replies are outside input: a document
// that is not well-formed gives no tree at all.
#pragma once

#include "platform/core/export.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace xmldoc {

struct PLAT_API Node {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text; // the node's own character data (its first text child), UTF-8
    std::vector<Node> children; // elements only

    // The attribute's text, or "" when absent.
    std::string Attribute(const std::string& key) const;
    // The first element of this name in a depth-first search below this node, or nullptr.
    const Node* FindFirst(std::string_view name) const;
};

// Parses text into root (the document node, whose children are the top elements). False, and
// root left empty, when the text is not well-formed or nests deeper than maxDepth.
PLAT_API bool Parse(std::string_view text, Node* root, int maxDepth = 64);

} // namespace xmldoc
