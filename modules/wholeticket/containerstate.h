// The full order container's state file, Config/<class>.dat: the container's own text and the
// two hosted forms' param streams behind a header of their lengths. The file comes from disk and
// may be truncated or hand-edited, so every length is checked against the file's size before a
// byte is taken; a file that fits neither layout gives nothing.
//
//   current layout: int32 L0, L1, L2 (little-endian), own text (L0), order form (L1), report (L2)
//   older layout:   int32 L1, L2, order form (L1), report form (L2); no own text
#pragma once

#include <string>
#include <string_view>

struct TContainerState {
    bool OlderLayout = false;
    std::string OwnText;
    std::string OrderStream;
    std::string ReportStream;
};

// False when the file is empty or fits neither layout exactly; state is then left empty.
bool ParseContainerState(std::string_view file, TContainerState& state);
// The file in the current layout.
std::string BuildContainerState(std::string_view ownText, std::string_view orderStream, std::string_view reportStream);
// The container's own text: "[Property]" CR LF "StayOnTop=%d" CR LF.
std::string ContainerOwnText(int stayOnTop);
// The StayOnTop value of an own text or param stream (INI text); -1 when it has none.
int ReadStayOnTop(const std::string& text);
