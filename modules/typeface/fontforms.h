// The font forms TypeFace has made: the list of embedded forms (FontFormList) and the live set
// that FreeForm checks before it frees, so that a stale pointer of a caller's is never freed twice.
#pragma once

class TForm;

namespace typefaceforms {

void Add(TForm* form);
// The first equal entry; nothing for null or an absent form.
void Remove(TForm* form);
int Count();
// Whether form is one of TypeFace's live forms.
bool Alive(const TForm* form);
// Clears *slot when form goes (when it still holds form), and drops it from the list.
void ForgetWhenGone(TForm* form, TForm** slot);

} // namespace typefaceforms
