pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The question on screen: passage, number line with the saved-doubt star and the marking badge,
// the review banner, the question image, the body and the option cards; only the pause notice
// while the attempt is paused.
Item {
    id: view

    required property CbtSimulatorScreenState screenState
    readonly property real fontSize: view.screenState.fontSize

    signal zoomRequested(string url)
    signal bookmarkRequested

    objectName: "questionView"
    clip: true

    QuestionContent {
        id: content

        screenState: view.screenState
    }

    Label {
        objectName: "pauseNotice"
        anchors.centerIn: parent
        visible: view.screenState.paused && content.available
        text: "🔒 Exam Paused."
        color: ColorCodes.grey
        font.pixelSize: 18
        font.bold: true
    }

    Flickable {
        id: flick

        objectName: "questionFlickable"
        anchors.fill: parent
        visible: !view.screenState.paused && content.available
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Connections {
            target: view.screenState

            function onPositionChanged() {
                flick.contentY = 0;
            }
        }

        ColumnLayout {
            id: body

            x: 16
            y: 16
            width: flick.width - 32
            spacing: 0

            // The passage box.
            Rectangle {
                objectName: "passageBox"
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                visible: content.hasPassage
                implicitHeight: passageColumn.implicitHeight + 24
                radius: 8
                color: ThemeNotifier.passageTint
                border.width: 1
                border.color: ColorCodes.passageBorder

                ColumnLayout {
                    id: passageColumn

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    spacing: 8

                    RowLayout {
                        spacing: 6

                        MaterialIcon {
                            name: "info"
                            size: 18
                            color: ColorCodes.orange
                        }

                        Label {
                            text: "માહિતી / Passage"
                            color: ColorCodes.orange
                            font.pixelSize: 14
                            font.bold: true
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: ColorCodes.orange
                        opacity: 0.5
                    }

                    HtmlPieces {
                        Layout.fillWidth: true
                        visible: content.passage.length > 0
                        pieces: content.passage
                        fontSize: view.fontSize - 2
                        textColor: ThemeNotifier.passageText
                        onImageTapped: url => view.zoomRequested(url)
                    }

                    ExamImage {
                        Layout.fillWidth: true
                        visible: content.passageImage.length > 0
                        source: content.passageImage
                        onTapped: url => view.zoomRequested(url)
                    }
                }
            }

            // The number line.
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                spacing: 8

                Label {
                    objectName: "questionNumber"
                    Layout.fillWidth: true
                    text: "Q. " + content.number
                    color: ColorCodes.examAccent
                    font.pixelSize: 20
                    font.bold: true
                }

                AbstractButton {
                    id: star

                    objectName: "starButton"
                    implicitWidth: 36
                    implicitHeight: 36
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    onClicked: view.bookmarkRequested()

                    contentItem: MaterialIcon {
                        name: "star_border"
                        size: 26
                        color: ColorCodes.orange
                    }

                    background: Rectangle {
                        radius: 18
                        color: star.hovered ? ThemeNotifier.hoverTint : ColorCodes.none
                    }
                }

                Rectangle {
                    objectName: "markingBadge"
                    visible: !view.screenState.reviewMode
                    implicitWidth: badgeRow.implicitWidth + 12
                    implicitHeight: badgeRow.implicitHeight + 6
                    radius: 4
                    color: ColorCodes.none
                    border.width: 1
                    border.color: ThemeNotifier.examNeutralBorder

                    Row {
                        id: badgeRow

                        anchors.centerIn: parent

                        Label {
                            text: "+1.0 | "
                            font.pixelSize: 12
                            color: ThemeNotifier.examText
                        }

                        Label {
                            text: "-0.25"
                            font.pixelSize: 12
                            color: ColorCodes.red
                        }
                    }
                }
            }

            // Review mode: whether the question was attempted.
            Rectangle {
                id: banner

                objectName: "attemptBanner"
                Layout.bottomMargin: 12
                visible: view.screenState.reviewMode
                readonly property color tone: content.attempted ? ColorCodes.green : ColorCodes.red
                implicitWidth: bannerRow.implicitWidth + 20
                implicitHeight: bannerRow.implicitHeight + 12
                radius: 6
                color: content.attempted ? ColorCodes.rightTint : ColorCodes.wrongTint
                border.width: 1
                border.color: tone

                RowLayout {
                    id: bannerRow

                    anchors.centerIn: parent
                    spacing: 6

                    MaterialIcon {
                        name: content.attempted ? "check_circle" : "block"
                        size: 16
                        color: banner.tone
                    }

                    Label {
                        objectName: "attemptBannerText"
                        text: content.attempted ? "✅ You attempted this question" : "🚫 You did not attempt this question"
                        font.pixelSize: 12
                        font.bold: true
                        color: banner.tone
                    }
                }
            }

            ExamImage {
                objectName: "questionImage"
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                visible: content.questionImage.length > 0
                source: content.questionImage
                onTapped: url => view.zoomRequested(url)
            }

            HtmlPieces {
                objectName: "questionBody"
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                pieces: content.body
                fontSize: view.fontSize
                fontWeight: Font.Medium
                onImageTapped: url => view.zoomRequested(url)
            }

            // Counted, not listed: the cards stay from one question to the next and only take the
            // new option, so a move or a choice redraws them instead of building them again.
            Repeater {
                model: content.options.length

                delegate: OptionCard {
                    required property int index

                    Layout.fillWidth: true
                    Layout.bottomMargin: 12
                    option: content.options[index] ?? {
                        "letter": "",
                        "look": "plain",
                        "imageAddress": "",
                        "pieces": []
                    }
                    fontSize: view.fontSize - 1
                    onChosen: letter => view.screenState.selectOption(letter)
                    onImageTapped: url => view.zoomRequested(url)
                }
            }
        }
    }
}
