// The tutorial diagrams' pages, made with the editor's operations on the open
// diagram (the caller saves it). Each returns false when a step did not work.
#pragma once

#include "store/store.h"

bool MakeLesson1(BlockNum page);
bool MakeLesson2(BlockNum page);
bool MakeLesson3(BlockNum first, BlockNum second);
bool MakePalette(BlockNum page, bool flowchart);
// Three levels (the company, its two departments, their steps) coarsened from `top`,
// and `attached` hung on a node of the top page.
bool MakeHierarchy(BlockNum top, BlockNum attached);
