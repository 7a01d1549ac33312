// The clipboard as the windows use it: a text for the clipboard is kept as
// a copy first; a copy that holds a web address goes there only after the
// user confirmed the link warning, any other at once. The search for web
// addresses in texts is the link pattern's.
#pragma once

// Called when a text for the clipboard holds a link.
extern void (*linkwarningeventhandler)();

// The link handler: the action state ends and the warning is queued.
void ShowLinkCopyWarning();

// True when Text holds a web address (labels ending in a dot and a top-level
// name, or four dot-separated groups of one to three digits). Within each
// address every character other than ASCII letters, digits, line feed, blank
// and $&)+-./:;=?@_ becomes '?'; the rest of the text stays as it is.
bool ContainsLink(char* Text);

// Keeps a copy of the first Length characters of Text; a copy that holds a
// link calls linkwarningeventhandler, any other goes to the clipboard.
void CopyTextToClipboard(const char* Text, int Length);
void CopyStringToClipboard(const char* Text);
// The kept copy to the clipboard (after "Yes" in the link warning).
void CopyTaintedTextToClipboard();
// The kept copy; null when there is none.
const char* GetTaintedClipboardText();
// Frees the kept copy (the client status start and end).
void ClearTaintedClipboardText();
