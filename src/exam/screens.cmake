# The exam screen and its pieces, joined to the module Quorval (see src/app/CMakeLists.txt).
set(QUORVAL_SCREEN_QML
  CbtSimulatorScreen.qml
  ExamHeader.qml
  SectionTabBar.qml
  QuestionView.qml
  HtmlPieces.qml
  OptionCard.qml
  ExamImage.qml
  PalettePanel.qml
  ActionBar.qml
  SubmitSummaryDialog.qml
  ZoomView.qml
)
set(QUORVAL_SCREEN_SOURCES
  examscreens.h examscreens.cpp
  questionpalettemodel.h questionpalettemodel.cpp
  questioncontent.h questioncontent.cpp
)
set(QUORVAL_SCREEN_LIBS quorval_exam_backend quorval_records)
