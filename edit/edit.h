// Editing: selection and tracking, groups, alignment, merge, delete, Get Info.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "platform/dialog.h"
#include "store/store.h"

struct WindowRecord;

// The pool of working block lists (start-up and shutdown; shutdown also frees the
// group list). A list taken has the block-list capacity and is given back when
// done; nullptr when none is left or there is no memory for one.
void InitBlockListPool();
void FreeBlockListPool();
BlockList* TakeBlockList();
void GiveBackBlockList(BlockList* list);
// The group member list (start-up), its members and dissolving it.
void InitGroupList();
int16_t GroupMemberCount();
BlockNum GroupMember(int16_t index);
const BlockNum* GroupMembers();
void ClearGroup();
// Changing the list: each stops at the list's capacity (what fits is kept), takes
// only nodes, and ends with group mode on exactly when the list holds members.
void SetGroup(const BlockNum* list, int16_t count);
void GroupUnion(const BlockNum* list, int16_t count);
void GroupSubtract(const BlockNum* list, int16_t count);
void GroupToggle(const BlockNum* list, int16_t count);  // members leave, others join
// Group mode on or off, the list kept (Ungroup, Regroup); on ends text editing.
void SetGroupMode(bool on);
// Draws the group's marks anew (after the list or the object clipboard changed).
void RefreshGroupDisplay();
// Highlights a palette node (on) or removes its highlight.
void HighlightPaletteNode(BlockNum node, int16_t on);
// Collects a node with what belongs to it and copies it into the object clipboard
// as the picked object; gives the copy or 0.
BlockNum PickUpPaletteNode(BlockNum node);
// A press on `page` with the palette tool: a copy of the picked object centred on the
// press (page coordinates), at the page's scale; 0 when nothing is picked.
BlockNum DropPickedObject(BlockNum page, Point press);
// Resizing by a handle of the current object (AdjustObject).
void ResizeByHandle(BlockNum object, int16_t handle);
// Hit testing for a click: the object under a local point of the current page.
BlockNum HitTestPage(BlockNum page, int16_t kindMask, Point local);
// Group changes by click.
void AddToGroup(BlockNum object);
void RemoveFromGroup(BlockNum object);
int16_t IsGroupMember(BlockNum object);
// The group domain (saved with the diagram) and the extended group: the members
// (DOMAIN_NODES), the connectors with both owners among them and hidden cross links
// with one (DOMAIN_CONNECTORS), the members' regions (DOMAIN_NODE_REGIONS) and the
// group connectors' regions (DOMAIN_CONNECTOR_REGIONS), in that order, regions at
// every depth unless DOMAIN_FIRST_LEVEL. Fills `list` up to its capacity; 0 when
// there is no list (callers then show message 55).
enum : int16_t {
  DOMAIN_NODES = 0x1,
  DOMAIN_CONNECTORS = 0x2,
  DOMAIN_NODE_REGIONS = 0x4,
  DOMAIN_CONNECTOR_REGIONS = 0x8,
  DOMAIN_FIRST_LEVEL = 0x100,
};
int16_t GroupDomain();
void SetGroupDomain(int16_t flags);
int16_t ExtendedGroup(const BlockNum* members, int16_t count, int16_t flags, BlockList* list);
int16_t ExtendedGroupOfMembers(int16_t flags, BlockList* list);
// The user drags a frame from the pointer; the nodes of the current page within it
// go to `list` (up to its capacity). 0 when Escape or a double click cancelled it.
int16_t FrameSelect(BlockList* list);
// The group's dialogs. Spread and Adjust Group give their choices (below) or -1 for
// Cancel; Group Domain stores the domain on OK (1) and gives 0 for Cancel; Clear
// Domain gives the DOMAIN_ flags checked, 0 for Cancel.
enum : int16_t {
  SPREAD_HORIZONTALLY = 1,
  SPREAD_VERTICALLY = 2,
  ADJUST_WIDTH = 1,
  ADJUST_HEIGHT = 2,
};
int16_t SpreadDialog();
int16_t GroupDomainDialog();
int16_t ClearDomainDialog();
int16_t AdjustGroupDialog();
std::vector<const DialogTemplate*> EditDialogTemplates();
// The Get Info dialogs: the group's (40) and one object's (41).
std::vector<const DialogTemplate*> GetInfoDialogTemplates();
// Spreads the objects along one axis (SPREAD_ flag) between the first and last by
// their leading edges, with equal gaps; nothing with fewer than three or no room.
void SpreadObjects(const BlockNum* objects, int16_t count, int16_t axis);
// Select All Nodes (307) on objects: every node of the current page (up to the
// list's capacity) becomes a member of a new group.
void SelectAllNodes();
// The Adjust command in group mode: a picked model's width or height for every
// object of the extended group.
void AdjustGroup();

// The menu handlers: MakeUp (501 to 515), Group (701 to 721), Align (901 to 914)
// and Get Info (208).
void MakeUpCommand(int16_t command);
void GroupCommand(int16_t command);
// Align: the current node or region, or the given members (Shift or group mode).
void AlignCommand(int16_t command, BlockNum object, const BlockNum* members, int16_t count);
// The picking loop over the current page's border, nodes and regions (a message
// number as the prompt): the reference pressed on, or 0.
BlockNum PickReference(int16_t prompt);
// Moves the objects against the references picked (the second one for Between and
// Projection, else 0), recording their centres before and after for Undo.
void AlignToReferences(int16_t command, BlockNum reference, BlockNum second,
                       const BlockNum* objects, int16_t count);
void GetInfoCommand(BlockNum object);
// A press on the page with a MakeUp or Group tool; a Group tool's frame (702 to 704)
// forms, adds to or subtracts from the group, and the tool ends.
void ToolClick(int16_t tool);
void GroupToolClick(int16_t tool);

// --- Deleting ------------------------------------------------------------------------
enum : int16_t {
  DELETE_NO_ASK = 0x1,          // do not ask first
  DELETE_FOR_HIERARCHY = 0x40,  // on behalf of the page hierarchy: its bookkeeping is not repeated
};
// A node with its regions and the connectors attached to it; asks 171 first (No:
// nothing changes). A coarse node detaches its subpage first; a port node takes the
// connector tying what it stands for to the coarse level. Success.
int16_t DeleteNode(BlockNum node, int16_t flags);
// A port node on `page` stands for nothing any more, and the connector tying what it
// stood for to the coarse level goes (its slot 21 connector, or the coarse connector
// into `page`). Deleting the node does this unless on behalf of the hierarchy.
void DeletePortLink(BlockNum node, BlockNum page);
// The hidden connectors of the hierarchy with an end on the node, which lies (or,
// held for undo, lay) on `page`: those on the page, and those on pages whose nodes
// attach it.
void DeleteHiddenLinksTo(BlockNum node, BlockNum page);
// A connector with its hidden cross link and the port nodes made for it; asks 172
// first. Success.
int16_t DeleteConnector(BlockNum connector, int16_t flags);
// The port nodes made for the connector on the subpages of coarse nodes at its ends:
// those standing for its other end whose slot 21 names it, and for a coarse connector
// those coarsening made for its other end.
std::vector<BlockNum> PortNodesFor(BlockNum connector);
// A region with its own regions and the connectors ending on them; asks 173 first.
// Success.
int16_t DeleteRegion(BlockNum region, int16_t flags);
// Each object by its kind (what an earlier one took with it is passed over); whether
// anything was deleted.
int16_t DeleteObjects(const BlockNum* objects, int16_t count, int16_t flags);
// Merge (515): the objects (nodes) folded into a target node the user picks.
void MergeCommand(BlockNum page, const BlockNum* objects, int16_t count);

// --- Tracking ------------------------------------------------------------------------
// Moves the pointer to a point of the current page window (page coordinates): the
// window scrolls first so that a 20 x 20 area around it is in view.
void MovePointerTo(Point local);
// Follows the pointer with the rect's outline (the shape's own, pictures as boxes) in
// XOR until a button event (accepted: 1, the rect at least 2 x 2) or Escape or a
// double click (cancelled: 0). `handle` 0 to 7 moves its corner or edge, -1 and -2
// grow and shrink about the centre; Shift moves the rect, Ctrl keeps one axis, Caps
// Lock or `proportional` keeps the height-to-width ratio. `object`, when given, lends
// its outline: a polygon's vertices mapped into the rect, a rounded box's corners.
int16_t TrackRectangle(Rect* rect, int32_t shape, int16_t* handle, int16_t proportional,
                       BlockNum object = 0);
// The handle of the object under a local point (within 5 units), or -1.
int16_t HandleAt(BlockNum object, Point local);
// Drags one handle of the object (-1: the whole object about its centre).
void AdjustObject(BlockNum object, int16_t handle);
// Polygon vertices (and later connector points): inserting, moving and deleting one.
void EditVertices(BlockNum object, int16_t handle);
// The one way the centre and size of a node or region change; `redraw` invalidates.
void SetObjectGeometry(BlockNum object, Coord cx, Coord cy, Coord width, Coord height,
                       int16_t redraw);
// Moves a node or region (with its regions) so that its centre is at (x, y).
void MoveObjectTo(BlockNum object, Coord x, Coord y);

// --- Moving and picking ----------------------------------------------------------------
// The displacement of the last move, in Coord (Displace repeats it).
extern Coord& lastDisplacementX;
extern Coord& lastDisplacementY;
// Sets the displacement Displace repeats.
void SetLastDisplacement(Coord dx, Coord dy);
// Puts the edit library's state (the last displacement) back (tests).
void ResetEditState();
enum : int16_t {
  MOVE_DRAG = 0,
  MOVE_DISPLACE = 1,
  MOVE_CLIPBOARD_COPY = 2,
  MOVE_PASTE = 3,
};
// Drags, displaces or places a set of objects with their connectors; false on a
// failure (its message shown).
// With `moved`, the objects that moved (the copies when duplicating) go there.
int16_t MoveObjects(BlockNum page, const BlockNum* objects, int16_t count, int16_t duplicate,
                    int16_t mode, std::vector<BlockNum>* moved = nullptr);
// The clipboard's copies: the objects (with their regions) and the connectors
// between them copied from `source` (0: they lie on no page, so no connectors) into
// `target`'s lists, the copies going to `copies` and `connectorCopies` (may be null).
// False when a copy failed; nothing made is left then. No message.
int16_t CopyObjectsToPage(BlockNum source, const BlockNum* objects, int16_t count, BlockNum target,
                          std::vector<BlockNum>* copies, std::vector<BlockNum>* connectorCopies);
// Moves nodes and regions (with their regions) by (dx, dy), their geometry derived
// anew and their areas invalidated; their connectors are left for the caller to
// update once.
void OffsetObjects(const BlockNum* objects, int16_t count, Coord dx, Coord dy);
// Builds the connectors again from their ends, their bends moved by (dx, dy) first
// (message 103 for each that fails).
void RebuildConnectorsMoved(const BlockNum* connectors, int16_t count, Coord dx, Coord dy);
// One object copied as the last child of `parent`: a node or region with its subtree,
// or a connector (its ends still the source's, without its hidden cross link). 0 on
// failure.
BlockNum CopyObjectInto(BlockNum object, BlockNum parent);
// Moves objects to another page; false on a failure (its message shown).
int16_t MoveToPage(BlockNum source, const BlockNum* objects, int16_t count, BlockNum target);
// The picking loop (kinds as for hit testing; `prompt` a message number shown in the
// status bar): the object pressed on, or 0.
BlockNum PickObject(int16_t kinds, BlockNum page, int16_t prompt);
void NextObject();
void PreviousObject();
void BringForward();
void HideSubstructure();
void ShowSubstructure();

// --- Change Shape, merge and delete ------------------------------------------------------
// Change Shape (503): the current node or region (or the group) takes the shape of a
// picked model, with the model's size (the group's regions keep their own).
void ChangeShapeCommand();
// Gives a node or region the model's shape (and its size when `takeSize`); false
// when either cannot take part (a label, a shape that is not one of nodes).
int16_t ApplyShape(BlockNum object, BlockNum model, int16_t takeSize);
// Set Merge Attributes... (514): Merge Text and Merge Connector Text, kept with the
// diagram; the dialog's template.
void MergeAttributesDialog();
const DialogTemplate& MergeAttributesTemplate();
