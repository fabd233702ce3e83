# The Home page, the notice board and the paper catalogue, joined to the module Quorval (see
# src/app/CMakeLists.txt).
set(QUORVAL_SCREEN_QML
  DashboardScreen.qml
  TelegramNoticeBoard.qml
  CourseDetailScreen.qml
  CourseCard.qml
)
set(QUORVAL_SCREEN_SOURCES
  dashboardscreenstate.h dashboardscreenstate.cpp
  telegramnoticeboardstate.h telegramnoticeboardstate.cpp
  coursedetailscreenstate.h coursedetailscreenstate.cpp
)
set(QUORVAL_SCREEN_LIBS quorval_catalogue)
