// Editing: selection and tracking, groups, alignment, merge, delete, Get Info.
#pragma once

#include <cstdint>

#include "store/store.h"

// The pool of working block lists (start-up and shutdown).
void InitBlockListPool();
void FreeBlockListPool();
// The group member list (start-up), its members and dissolving it.
void InitGroupList();
int16_t GroupMemberCount();
BlockNum GroupMember(int16_t index);
void ClearGroup();
// Redraws the group's marks after the object clipboard changed.
void RefreshGroupDisplay();
// Highlights a palette node (on) or removes its highlight.
void HighlightPaletteNode(BlockNum node, int16_t on);
// Collects a node with what belongs to it and copies it into the object clipboard
// as the picked object; gives the copy or 0.
BlockNum PickUpPaletteNode(BlockNum node);
// Handles for resizing: the handle of the current object under a local point, or -1.
int16_t HandleAt(BlockNum object, Point local);
void ResizeByHandle(BlockNum object, int16_t handle);
// Hit testing for a click: the object under a local point of the current page.
BlockNum HitTestPage(BlockNum page, int16_t kindMask, Point local);
// Group changes by click.
void AddToGroup(BlockNum object);
void RemoveFromGroup(BlockNum object);
int16_t IsGroupMember(BlockNum object);
// The menu handlers: MakeUp (501 to 515), Group (701 to 721), Align (901 to 914)
// and Get Info (208).
void MakeUpCommand(int16_t command);
void GroupCommand(int16_t command);
void AlignCommand(int16_t command, BlockNum object, const BlockNum* members, int16_t count);
void GetInfoCommand(BlockNum object);
// A press on the page with a MakeUp or Group tool.
void ToolClick(int16_t tool);
