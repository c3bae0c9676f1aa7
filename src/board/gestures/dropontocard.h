#pragma once
// Dropping a card onto another: a card moved alone and released strictly inside another card
// is handed to that card (two text cards are joined, a card dropped onto a child card moves
// into the child's board) instead of moving there.
#include "board/gestures/gesture.h"

namespace pinloft {

class Page;

// The live card that card no, put at (x, y), would lie strictly inside; 0 for none.
qint64 ItemInclude(const Page &page, qint64 no, qint64 x, qint64 y);
// Hands card no to card target; true when the drop recorded a step. When the card has left
// the board nothing is chosen any more.
bool dropOntoCard(const GestureParts &parts, qint64 no, qint64 target);

} // namespace pinloft
