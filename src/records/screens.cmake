# The result page, the history page and the saved doubts page, joined to the module Quorval
# (see src/app/CMakeLists.txt).
set(QUORVAL_SCREEN_QML
  ResultScreen.qml
  HistoryScreen.qml
  BookmarksScreen.qml
)
set(QUORVAL_SCREEN_SOURCES
  resultscreenstate.h resultscreenstate.cpp
  storedlistmodel.h storedlistmodel.cpp
  historyscreenstate.h historyscreenstate.cpp
  bookmarksscreenstate.h bookmarksscreenstate.cpp
)
set(QUORVAL_SCREEN_LIBS quorval_records)
