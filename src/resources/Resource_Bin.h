// Resources that game code deleted or emptied while their own actions may still be running: an
// object deleted by one of its events, a time line or moment deleted by its moment, the actions
// of an event cleared by the event itself. They wait here until the step is over, so that the
// running action list never reads freed memory.
#pragma once

#include <memory>
#include <vector>

#include "resources/Event_Class.h"
#include "resources/Object_Class.h"
#include "resources/TimeLine_Class.h"

namespace zorvex {

struct CResourceBin {
  std::vector<std::unique_ptr<CObject>> objects;
  std::vector<std::unique_ptr<CTimeLine>> time_lines;
  std::vector<std::unique_ptr<CEvent>> events;
  std::vector<std::vector<CAction>> actions;

  void Empty() {
    objects.clear();
    time_lines.clear();
    events.clear();
    actions.clear();
  }
};

}  // namespace zorvex
