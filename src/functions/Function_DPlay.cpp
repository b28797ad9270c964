/*
 * Implements the mplay_ functions by forwarding each one to the game's CMultiplayer state. Every
 * handler reaches that state through Net, which installs the wait turn once and services the
 * transport before the handler's own work. Message functions accept a player as an id or a name,
 * resolved by PlayerArg. The receive handler fills the message that the id, value, player and name
 * functions then read through last_message(). The table at the end pairs each name with its
 * handler and argument count, and two free functions expose servicing and shutdown to the module.
 */
#include "functions/Function_DPlay.h"

#include "functions/Function_Args.h"
#include "platform/Platform_Net.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {

// Every call services the transport first, so peers are answered however the game calls.
// Finding, joining and leaving wait through the game's wait pump: the window, its timers and
// the other modules' idle turns go on meanwhile.
CMultiplayer& Net(CGameCore& game) {
  // The state lives on the game, so every handler and the module hooks share one connection,
  // session and message store.
  CMultiplayer& m = game.Get<CMultiplayer>();
  // Installed only when absent, so repeated calls never replace the turn. The lambda holds the
  // game by reference, so the game must outlive the multiplayer state.
  if (!m.HasWaitTurn()) m.SetWaitTurn([&game] { PumpWhileWaiting(game); });
  // Servicing happens before the caller's own operation, so a handler that only reads state still
  // sees any traffic that has arrived.
  m.Service();
  return m;
}
// Truth values go back to the language as the reals 1 and 0.
void SetBool(RValue& result, bool b) {
  result.SetReal(b ? 1.0 : 0.0);
}
// The player argument of the message functions: an id, or a string naming a player (the first
// with exactly that name after a player find).
bool PlayerArg(CMultiplayer& m, const RValue& arg, int32_t& id) {
  // A non-string argument is taken as a numeric id, rounded as the language rounds whole numbers,
  // and is accepted without any check here. Only a string can fail, when no player has that name.
  if (!arg.IsString()) {
    id = Int(arg);
    return true;
  }
  return m.PlayerNamed(arg.str, id);
}

// Connections. Only TCP/IP exists here; the other kinds fail as a connection that cannot be
// made does.
ZV_HANDLER(F_mplay_init_ipx) {
  // Net is still called so the transport is serviced and the wait turn installed, even though the
  // result is always 0.
  Net(game);
  result.SetReal(0);
}
ZV_HANDLER(F_mplay_init_tcpip) {
  // The first argument's string goes to InitTcpip as it stands, and its success becomes 1 or 0.
  SetBool(result, Net(game).InitTcpip(args[0].str));
}
ZV_HANDLER(F_mplay_init_modem) {
  Net(game);
  result.SetReal(0);
}
ZV_HANDLER(F_mplay_init_serial) {
  Net(game);
  result.SetReal(0);
}
ZV_HANDLER(F_mplay_connect_status) {
  // The connection value is returned as a real, so the game sees it as a plain number.
  result.SetReal(static_cast<double>(Net(game).connection()));
}
ZV_HANDLER(F_mplay_end) {
  Net(game).End();
}

// Sessions.
ZV_HANDLER(F_mplay_session_mode) {
  // Any argument that rounds to a nonzero whole number turns host migration on.
  Net(game).host_migration = I(args, 0) != 0;
}
ZV_HANDLER(F_mplay_session_create) {
  // The game's guid is passed along with the name, the rounded second argument and the player-name
  // string. FindSessions and JoinSession receive the same guid.
  SetBool(result, Net(game).CreateSession(game.game_guid, args[0].str, L(args, 1), args[2].str));
}
ZV_HANDLER(F_mplay_session_find) {
  // Returns what FindSessions gives back, as a real.
  result.SetReal(Net(game).FindSessions(game.game_guid));
}
ZV_HANDLER(F_mplay_session_name) {
  result.SetString(Net(game).SessionName(L(args, 0)));
}
ZV_HANDLER(F_mplay_session_join) {
  // The first argument is a rounded session number and the second a player-name string.
  SetBool(result, Net(game).JoinSession(L(args, 0), game.game_guid, args[1].str));
}
ZV_HANDLER(F_mplay_session_status) {
  result.SetReal(Net(game).session_status());
}
ZV_HANDLER(F_mplay_session_end) {
  Net(game).EndSession();
}

// Players.
ZV_HANDLER(F_mplay_player_find) {
  result.SetReal(Net(game).FindPlayers());
}
ZV_HANDLER(F_mplay_player_name) {
  result.SetString(Net(game).PlayerName(L(args, 0)));
}
ZV_HANDLER(F_mplay_player_id) {
  result.SetReal(Net(game).PlayerId(L(args, 0)));
}

// Shared data.
ZV_HANDLER(F_mplay_data_write) {
  // Stores args[1] under the rounded index. The data mode flag set by mplay_data_mode is kept on
  // the same state.
  SetBool(result, Net(game).WriteData(L(args, 0), args[1]));
}
ZV_HANDLER(F_mplay_data_read) {
  // The whole RValue is copied back, so a stored string is returned as a string.
  result = Net(game).ReadData(L(args, 0));
}
ZV_HANDLER(F_mplay_data_mode) {
  // Any argument that rounds to a nonzero whole number makes later data writes guaranteed.
  Net(game).guaranteed_data = I(args, 0) != 0;
}

// Messages.
void SendMessage(CGameCore& game, RValue* args, RValue& result, bool guaranteed) {
  // Shared by the plain and guaranteed send functions, which differ only in the last flag.
  CMultiplayer& m = Net(game);
  int32_t to = 0;
  // The && stops at a name that matches no player, so nothing is sent and the result is 0.
  SetBool(result, PlayerArg(m, args[0], to) && m.SendMessage(to, I(args, 1), args[2], guaranteed));
}
ZV_HANDLER(F_mplay_message_send) {
  SendMessage(game, args, result, false);
}
ZV_HANDLER(F_mplay_message_send_guaranteed) {
  SendMessage(game, args, result, true);
}
ZV_HANDLER(F_mplay_message_receive) {
  CMultiplayer& m = Net(game);
  int32_t from = 0;
  // An unresolved name gives 0 without calling ReceiveMessage.
  SetBool(result, PlayerArg(m, args[0], from) && m.ReceiveMessage(from));
}
ZV_HANDLER(F_mplay_message_id) {
  // This and the next three functions read the same stored message, so they describe whichever
  // message last_message() currently holds.
  result.SetReal(Net(game).last_message().id);
}
ZV_HANDLER(F_mplay_message_value) {
  // Copies the full RValue, so a string message value stays a string.
  result = Net(game).last_message().value;
}
ZV_HANDLER(F_mplay_message_player) {
  result.SetReal(Net(game).last_message().player);
}
ZV_HANDLER(F_mplay_message_name) {
  result.SetString(Net(game).MessageName());
}
ZV_HANDLER(F_mplay_message_count) {
  // The rounded argument is passed as it stands to CountMessages.
  result.SetReal(Net(game).CountMessages(I(args, 0)));
}
ZV_HANDLER(F_mplay_message_clear) {
  Net(game).ClearMessages(I(args, 0));
}
ZV_HANDLER(F_mplay_ipaddress) {
  Net(game);
  // Without a network interface the loopback address is the only one that reaches us.
  const std::string address = LocalIPv4Address();
  // FormatIPv4 turns the loopback constant into the returned text.
  result.SetString(address.empty() ? FormatIPv4(kNetLoopback) : address);
}

// The argument counts are fixed per name even where the handler ignores its arguments: the modem
// and serial forms take 2 and 5.
constexpr BuiltinSpec kDPlayFunctions[] = {
    {"mplay_init_ipx", F_mplay_init_ipx, 0},
    {"mplay_init_tcpip", F_mplay_init_tcpip, 1},
    {"mplay_init_modem", F_mplay_init_modem, 2},
    {"mplay_init_serial", F_mplay_init_serial, 5},
    {"mplay_connect_status", F_mplay_connect_status, 0},
    {"mplay_end", F_mplay_end, 0},
    {"mplay_session_mode", F_mplay_session_mode, 1},
    {"mplay_session_create", F_mplay_session_create, 3},
    {"mplay_session_find", F_mplay_session_find, 0},
    {"mplay_session_name", F_mplay_session_name, 1},
    {"mplay_session_join", F_mplay_session_join, 2},
    {"mplay_session_status", F_mplay_session_status, 0},
    {"mplay_session_end", F_mplay_session_end, 0},
    {"mplay_player_find", F_mplay_player_find, 0},
    {"mplay_player_name", F_mplay_player_name, 1},
    {"mplay_player_id", F_mplay_player_id, 1},
    {"mplay_data_write", F_mplay_data_write, 2},
    {"mplay_data_read", F_mplay_data_read, 1},
    {"mplay_data_mode", F_mplay_data_mode, 1},
    {"mplay_message_send", F_mplay_message_send, 3},
    {"mplay_message_send_guaranteed", F_mplay_message_send_guaranteed, 3},
    {"mplay_message_receive", F_mplay_message_receive, 1},
    {"mplay_message_id", F_mplay_message_id, 0},
    {"mplay_message_value", F_mplay_message_value, 0},
    {"mplay_message_player", F_mplay_message_player, 0},
    {"mplay_message_name", F_mplay_message_name, 0},
    {"mplay_message_count", F_mplay_message_count, 1},
    {"mplay_message_clear", F_mplay_message_clear, 1},
    {"mplay_ipaddress", F_mplay_ipaddress, 0},
};

}  // namespace

// Registers the whole array in one call, in the order listed.
void RegisterDPlayFunctions(CFunctionTable& table) {
  table.Register(kDPlayFunctions);
}

// Services the transport without going through Net, so it does not install the wait turn. It is
// wired as the counted step hook and as the module's idle turn.
void ServiceMultiplayer(CGameCore& game) {
  game.Get<CMultiplayer>().Service();
}

// Wired as the module's game_end hook, so the connection is ended when the game ends.
void EndMultiplayer(CGameCore& game) {
  game.Get<CMultiplayer>().End();
}

}  // namespace zorvex
