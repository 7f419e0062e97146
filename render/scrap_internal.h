// What the clipboard commands and Undo share inside render/.
#pragma once

#include <vector>

#include "render/render.h"

// Takes an object out of its list into the objects held for undo (erased, out of the
// group and the history, its subpage link cut), recording where it lay. False for an
// object that is not there to take.
bool RemoveForUndo(BlockNum object, std::vector<UndoEntry>* entries);
// The undo record's objects back where they lay (the group formed again, the last
// one current), or taken away again.
void RestoreRecordedObjects();
void RemoveRecordedObjectsAgain();
// What Cut or Clear took goes for good: each entry's object still held for undo is
// deleted as the delete commands do (its hidden cross links and the port nodes made
// for it go, a cut subpage loses its port nodes), so that nothing left in the diagram
// names it once it is destroyed.
void ReleaseHeldObjects(const std::vector<UndoEntry>& entries);
// Destroys what is held for undo (the children of DELETED_STUB).
void DestroyHeldObjects();
// Paste of a picture from outside: a picture node made of clipboardPicture on the
// page becomes the object clipboard (scrapIsCurrent set, clipboardPicture cleared).
void TakeClipboardPicture(BlockNum page);
