// The resource family: game code reading and changing the game's resources while it runs.
// The family's functions come in three groups so that the sound functions (after the
// backgrounds) and the path functions (after the scripts), which sit in the same family, keep
// their places in its order.
#pragma once

namespace zorvex {

class CFunctionTable;
class CGameCore;

// sprite_name ... sprite_save, background_name ... background_save (Function_Resource_Image.cpp).
void RegisterResourceImageFunctions(CFunctionTable& table);
// font_name ... font_delete, script_name ... script_execute.
void RegisterResourceFontScriptFunctions(CFunctionTable& table);
// timeline_name ... timeline_moment_add, object_name ... object_event_add, room_name ...
// room_tile_clear.
void RegisterResourceObjectRoomFunctions(CFunctionTable& table);

// Frees what deletions during the step let go (the step hook of the resource module).
void EmptyResourceBin(CGameCore& game);

}  // namespace zorvex
