// The local market's stock-selection page for the boards' 選股 (F8 and 紅綠選股): a page of a few
// screens whose links the board fetches from the same service, each answered with its
// selection (symbols, period and filter) in the service's reply form. Served beside the cloud
// watch lists, so that the shipped terminal reaches a selection without an outside address.
#pragma once

#include <string>

namespace localmarket {

// The answer to a request target under /VMQ_selection/ of the service on port: true with the
// body and its content type, false for any other target.
bool SelectionAnswer(const std::string& target, int port, std::string& body, std::string& contentType);

} // namespace localmarket
