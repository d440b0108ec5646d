// The mouse button of a mouse event, as the class library names it.
#pragma once

enum TMouseButton { mbLeft, mbRight, mbMiddle };
