# The Profile and About pages, joined to the module Quorval (see src/app/CMakeLists.txt).
set(QUORVAL_SCREEN_QML
  ProfileScreen.qml
  AboutScreen.qml
  AboutListTile.qml
)
set(QUORVAL_SCREEN_SOURCES
  profilescreenstate.h profilescreenstate.cpp
  aboutscreenstate.h aboutscreenstate.cpp
)
set(QUORVAL_SCREEN_LIBS quorval_account)
