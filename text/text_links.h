// What the hypertext files share: the objects that can be linked, their records and
// the reference written for a block.
#pragma once

#include <cstdint>

#include "store/handles.h"
#include "store/store.h"

// Reference numbers come from texts the user typed or a file held: only a valid
// node, connector or region is ever linked or changed through one.
bool IsTextObject(BlockNum block);
// The object's text record (SEL_TEXT) when it holds a live one, else 0.
Handle TextRecordOf(BlockNum object);
// The record's selection [start, end], kept within its text.
void TextSelectionOf(Handle record, int16_t* start, int16_t* end);
// MARK_OPEN, the number in decimal, MARK_CLOSE; its length, 0 when it does not fit.
int16_t FormatReference(BlockNum block, char* out, int16_t size);
// The first reference in the text (from `from` on) whose number is `block`: its
// start and end; false when there is none.
bool FindReferenceTo(Handle record, BlockNum block, int16_t from, int16_t* start, int16_t* end);
// Turns the references of a copied record into plain text (the copy's NodeHooks).
void StripTextLinks(Handle record);
// Whether the object lies in the text tree of `root`.
bool InTextTree(BlockNum root, BlockNum object);
// AdoptReferences for an object that no text names (the caller knows): no text tree
// can hold it, so no walk looks for a cycle.
bool AdoptReferencesForUnnamed(Handle record, BlockNum object);
