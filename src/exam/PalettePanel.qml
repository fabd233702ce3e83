pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The side panel: the counters and the legend on a tinted block, the palette with one tile per
// question, and "Submit Test". The same panel fills the palette drawer of a narrow window.
Rectangle {
    id: panel

    required property CbtSimulatorScreenState screenState
    required property QuestionPaletteModel model

    signal submitRequested
    signal tileTapped(int index)

    color: ThemeNotifier.panelBackground

    component CounterBox: ColumnLayout {
        id: counter

        property string label
        property int count
        property color tone

        Layout.fillWidth: true
        spacing: 2

        Label {
            objectName: "count"
            Layout.alignment: Qt.AlignHCenter
            text: counter.count
            color: counter.tone
            font.pixelSize: 20
            font.bold: true
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: counter.label
            color: ThemeNotifier.counterLabel
            font.pixelSize: 11
        }
    }

    component Badge: Row {
        id: badge

        property color tone
        property bool showBorder: false
        property string label

        spacing: 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 4
            color: badge.tone
            border.width: badge.showBorder ? 1 : 0
            border.color: ColorCodes.legendUnvisitedBorder
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.label
            font.pixelSize: 11
        }
    }

    // The 2-unit rule along the left edge.
    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 2
        color: ThemeNotifier.divider
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 2
        spacing: 0

        Rectangle {
            objectName: "panelSummary"
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 24
            color: ThemeNotifier.panelTint

            ColumnLayout {
                id: summary

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true

                    CounterBox {
                        objectName: "answeredCounter"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "Answered"
                        count: panel.model.answeredCount
                        tone: ColorCodes.answered
                    }

                    CounterBox {
                        objectName: "notAnsweredCounter"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "Not Ans"
                        count: panel.model.notAnsweredCount
                        tone: ColorCodes.notAnswered
                    }

                    CounterBox {
                        objectName: "reviewCounter"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "Review"
                        count: panel.model.reviewCount
                        tone: ColorCodes.markedForReview
                    }
                }

                // The panel is 320 wide: the four entries always fit on one line.
                Row {
                    id: legendRow

                    objectName: "legend"
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 10

                    Badge {
                        tone: ColorCodes.answered
                        label: "Ans"
                    }

                    Badge {
                        tone: ColorCodes.notAnswered
                        label: "Not Ans"
                    }

                    Badge {
                        tone: ColorCodes.none
                        showBorder: true
                        label: "Not Visit"
                    }

                    Badge {
                        tone: ColorCodes.markedForReview
                        label: "Review"
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: ThemeNotifier.divider
        }

        GridView {
            id: grid

            readonly property real gap: 10

            objectName: "paletteGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 12
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            // Four cells with a gap after each: the last gap falls into the panel's margin.
            Layout.rightMargin: 12 - grid.gap
            clip: true
            cellWidth: grid.width / 4
            cellHeight: grid.cellWidth
            boundsBehavior: Flickable.StopAtBounds
            model: panel.model
            ScrollBar.vertical: ScrollBar {}

            // The tile of the question on screen stays in view.
            Connections {
                target: panel.screenState

                function onPositionChanged() {
                    grid.positionViewAtIndex(panel.screenState.currentIndex, GridView.Visible);
                }
            }

            delegate: Item {
                id: cell

                required property int index
                required property string label
                required property color fillColor
                required property color borderColor
                required property int borderWidth
                required property color numberColor

                width: grid.cellWidth
                height: grid.cellHeight

                Rectangle {
                    objectName: "tile" + cell.index
                    width: grid.cellWidth - grid.gap
                    height: width
                    radius: 8
                    color: cell.fillColor
                    border.color: cell.borderColor
                    border.width: cell.borderWidth

                    Label {
                        anchors.centerIn: parent
                        text: cell.label
                        color: cell.numberColor
                        font.pixelSize: 16
                        font.bold: true
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            panel.screenState.jumpToQuestion(cell.index);
                            panel.tileTapped(cell.index);
                        }
                    }
                }
            }
        }

        Button {
            id: submitButton

            objectName: "submitTestButton"
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.topMargin: 0
            font.capitalization: Font.MixedCase
            font.pixelSize: 16
            font.bold: true
            onClicked: panel.submitRequested()

            contentItem: Label {
                text: "Submit Test"
                color: ColorCodes.white
                font: submitButton.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                implicitHeight: 46
                radius: 8
                color: submitButton.down ? Qt.darker(ColorCodes.answered, 1.2) : ColorCodes.answered
            }
        }
    }
}
