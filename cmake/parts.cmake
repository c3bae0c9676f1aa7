# The parts (sub-folders) whose files join their folder's library, lowest first; the program's
# build and the fuzz build read them here (tools/checklayers.cmake checks their order).
set(PINLOFT_PARTS_common japanese quickdraw dialogfields)
set(PINLOFT_PARTS_document model archive draw page undo export)
set(PINLOFT_PARTS_board undo sheet editor views objects dialogs selection find groups gestures clipboard commands)
