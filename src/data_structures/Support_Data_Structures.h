// Containers for game code: stacks, queues, lists, maps, priority queues and grids, the
// comparison rule they share, their id tables and their written (hexadecimal) forms.
//
// What game code can observe is kept exactly: the order of map keys (equal keys in insertion
// order), which of several equal priorities wins, the slots of a queue and the byte content
// of every written form. Behind that, maps are chunked sorted arrays and priority queues keep
// a segment tree over their entry positions, so lookups and delete-min stay logarithmic.
#pragma once

#include "data_structures/DS_Common.h"
#include "data_structures/DS_Grid.h"
#include "data_structures/DS_List.h"
#include "data_structures/DS_Map.h"
#include "data_structures/DS_Priority.h"
#include "data_structures/DS_Queue.h"
#include "data_structures/DS_Stack.h"

namespace zorvex {

// All data-structure state of one game.
struct CDataStructures {
  double precision = kDefaultDSPrecision;
  CDS_RandomSource random;
  CDS_Table<CDS_Stack> stacks;
  CDS_Table<CDS_Queue> queues;
  CDS_Table<CDS_List> lists;
  CDS_Table<CDS_Map> maps;
  CDS_Table<CDS_Priority> priorities;
  CDS_Table<CDS_Grid> grids;
};

}  // namespace zorvex
