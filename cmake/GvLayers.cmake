# The layers of src/, bottom to top, and their folders (a folder's subfolders belong to it
# unless listed under another layer: the longest matching prefix decides).
set(GV_LAYERS platform engine competition match app link view screens shell)
set(GV_LAYER_platform platform)
set(GV_LAYER_engine engine)
set(GV_LAYER_competition competition)
set(GV_LAYER_match match)
# The presentation, in four floors: the application as the rest reaches it, the links and sessions
# (which never include a screen), the match's drawing, and the screens.
set(GV_LAYER_app app)
set(GV_LAYER_link link)
set(GV_LAYER_view view)
set(GV_LAYER_screens screens)
set(GV_LAYER_shell shell)

# The rooms of a floor, bottom to top: a room includes headers of its own room, of the rooms below
# it in its floor and of the floors below. A file of a floor that lies in none of its rooms
# counts as below them all.
#  links: the net (the local-network link, the multiplayer manager and its states, all the match
#         server needs) below the online service (web, chat, lobby and the one online session).
#  screens: the online service's screens and the on-screen keyboard below the menus (which open
#         them and share the keyboard), the menus below the match state (which shows the in-match
#         menus and the loading screen).
set(GV_ROOMS_link link/net link/service)
set(GV_ROOMS_screens screens/online screens/menu screens/match)

# A room's internals: headers no other room of its floor may include. The service reaches the net
# through the multiplayer manager and the lobby match alone, never through the states' messages,
# the snapshot's bits or the frame record.
set(GV_INTERNALS_link/net link/net/MPM3State.h link/net/MPM3Snapshot.h link/net/BitPack.h link/net/MPFrameRecord.h)

# Floors a floor never includes, though they lie below it: the match's drawing knows no link.
set(GV_NEVER_view link)

# Floors that name no class of a floor above them, not even in a declaration: the application's
# interface is what the floors above reach down through, so it knows none of them.
set(GV_NAMING_NOTHING_ABOVE app)
