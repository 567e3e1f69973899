-- Ids of the client's dialogs and of the controls the program looks up by name. Dialogs are updated in
-- ascending id order; a dialog made under an id already used replaces the first, so every dialog id is
-- distinct and none is 90 or 300 (the end-of-match dialog and the server list use those). Controls are told
-- apart within their dialog; the ids here are distinct across dialogs as well. The not-implemented dialog's
-- way out has the fixed id 1.
-- Runs as a critical script, before the dialog scripts of this folder, and may run again: it only assigns.

GUI_MAINMENU_DIALOG = 1
GUI_PLAYERMODE_DIALOG = 2
GUI_NOTIMPLEMENTED_DIALOG = 3
GUI_MP_DIALOG = 4
GUI_MP_FLORISH_DIALOG = 5
GUI_CREDITS_DIALOG = 6
GUI_CREDITS_FLORISH_DIALOG = 7

GUI_MAINMENU_START = 101
GUI_MAINMENU_OPTIONS = 102
GUI_MAINMENU_CREDITS = 103
GUI_MAINMENU_QUIT = 104
GUI_MAINMENU_TITLE = 105

GUI_PLAYERMODE_MULTI = 201
GUI_PLAYERMODE_SINGLE = 202
GUI_PLAYERMODE_BACK = 203
GUI_PLAYERMODE_TITLE = 204

GUI_NOTIMPLEMENTED_OK = 1
GUI_NOTIMPLEMENTED_TEXT = 301

GUI_MP_TEXT = 401
GUI_MP_FLORISH_TEXT = 501

GUI_CREDITS_BACK = 601
GUI_CREDITS_PANEL = 602
GUI_CREDITS_LINE = 610   -- the lines of the credits take 610 and on
GUI_CREDITS_FLORISH_TITLE = 701
