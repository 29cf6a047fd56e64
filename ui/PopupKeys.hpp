#pragma once

namespace ui {

// Enter and Esc in an open drop-down list (a combo box's popup, a completer, a menu) pick the item or close the
// list. Without this, the form around the list takes these keys first for its own shortcuts (Enter saves, Esc
// cancels): a shortcut of a widget and its children also matches inside the popups of those children, so Enter
// on a list item ran "Gravar" with the item not yet taken. Installed once for the application.
void keepPopupKeys();

} // namespace ui
