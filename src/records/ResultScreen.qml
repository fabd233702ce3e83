pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The result of a submitted attempt: the header, six value boxes, the time-strategy verdict and
// the section-wise table, with "Dashboard" and "View Solutions". Every figure is the state's;
// leaving by any way back clears the stack and opens a new main shell.
Page {
    id: screen

    required property ResultScreenState screenState
    readonly property var analysis: screen.screenState.analysis
    readonly property bool wide: screen.width > 640

    // "Dashboard" and every back action: a new main shell and nothing under it.
    function goToDashboard() {
        const view = screen.StackView.view;
        if (view)
            view.replace(null, Qt.resolvedUrl("MainScreen.qml"));
    }

    function viewSolutions() {
        screen.screenState.openSolutions();
    }

    function share() {
        ShareSheet.share(screen.screenState.shareText);
    }

    objectName: "ResultScreen"
    title: "CBT Exam Result"
    focus: true
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }
    header: TitleBar {
        title: screen.title

        ToolButton {
            objectName: "shareButton"
            onClicked: screen.share()
            Accessible.name: "Share"

            contentItem: MaterialIcon {
                name: "share"
                color: ThemeNotifier.heading
            }
        }
    }

    Keys.onEscapePressed: screen.goToDashboard()
    Keys.onBackPressed: screen.goToDashboard()

    Component.onCompleted: ExamScreens.adopt(screen, screen.screenState)
    // Back from review mode: drawn again from the same attempt.
    StackView.onActivated: {
        screen.screenState.rebuild();
        screen.forceActiveFocus();
    }

    // One value box: a small label in its colour over a larger value.
    component ValueBox: Rectangle {
        id: box

        property string label
        property string value
        property color labelColor

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: boxColumn.implicitHeight + 28
        radius: 12
        color: ThemeNotifier.card
        border.color: ThemeNotifier.cardBorder

        ColumnLayout {
            id: boxColumn

            anchors.centerIn: parent
            spacing: 6

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: box.label
                font.pixelSize: 13
                font.bold: true
                color: box.labelColor
            }

            Label {
                objectName: "value"
                Layout.alignment: Qt.AlignHCenter
                text: box.value
                font.pixelSize: 22
                font.bold: true
                color: ThemeNotifier.onBackground
            }
        }
    }

    // One cell of the section table.
    component TableCell: Rectangle {
        id: cell

        property string text
        property bool header: false
        property bool bold: header
        property int align: Text.AlignHCenter
        property color textColor: cell.header ? ColorCodes.white : ThemeNotifier.tableText

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        implicitHeight: cellText.implicitHeight + 20
        color: cell.header ? ColorCodes.navy : ThemeNotifier.card
        border.width: 0.5
        border.color: ThemeNotifier.tableGrid

        Label {
            id: cellText

            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: cell.align
            text: cell.text
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.bold: cell.bold
            color: cell.textColor
        }
    }

    Flickable {
        id: scroller

        objectName: "resultScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content

            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(scroller.width - 32, 760)
            spacing: 16

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "analytics"
                size: 56
                color: ColorCodes.navy
            }

            Label {
                objectName: "examTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.screenState.examTitle
                font.pixelSize: 20
                font.bold: true
                color: ThemeNotifier.heading
            }

            Label {
                objectName: "timeTaken"
                Layout.fillWidth: true
                Layout.topMargin: -8
                horizontalAlignment: Text.AlignHCenter
                text: "Time Taken: " + screen.analysis.timeTaken
                font.pixelSize: 14
                color: ColorCodes.grey
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ValueBox {
                    objectName: "finalScoreBox"
                    label: "Final Score"
                    value: screen.analysis.finalScore
                    labelColor: ColorCodes.blue
                }

                ValueBox {
                    objectName: "accuracyBox"
                    label: "Accuracy"
                    value: screen.analysis.accuracy
                    labelColor: ColorCodes.purple
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ValueBox {
                    objectName: "attemptedBox"
                    label: "Attempted"
                    value: screen.analysis.attempted
                    labelColor: ThemeNotifier.onBackground
                }

                ValueBox {
                    objectName: "notAttemptedBox"
                    label: "Not Attempted"
                    value: screen.analysis.notAttempted
                    labelColor: ColorCodes.grey
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ValueBox {
                    objectName: "correctBox"
                    label: "Correct"
                    value: screen.analysis.correct
                    labelColor: ColorCodes.green
                }

                ValueBox {
                    objectName: "wrongBox"
                    label: "Wrong"
                    value: screen.analysis.wrong
                    labelColor: ColorCodes.red
                }
            }

            Rectangle {
                objectName: "strategyPanel"
                Layout.fillWidth: true
                implicitHeight: strategyText.implicitHeight + 28
                radius: 12
                color: Qt.alpha(screen.analysis.strategyColor, 0.1)
                border.color: Qt.alpha(screen.analysis.strategyColor, 0.5)

                Label {
                    id: strategyText

                    objectName: "strategyText"
                    anchors.fill: parent
                    anchors.margins: 14
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: "⏱ Strategy: " + screen.analysis.strategyMessage
                    font.pixelSize: 14
                    font.bold: true
                    color: ThemeNotifier.bandText(screen.analysis.strategyColor)
                }
            }

            Label {
                Layout.topMargin: 8
                text: "Section-wise Analysis"
                font.pixelSize: 18
                font.bold: true
                color: ThemeNotifier.resultHeading
            }

            ColumnLayout {
                objectName: "sectionTable"
                Layout.fillWidth: true
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    TableCell {
                        Layout.preferredWidth: 2.2
                        header: true
                        align: Text.AlignLeft
                        text: "Section"
                    }
                    TableCell {
                        header: true
                        text: "Att/Tot"
                    }
                    TableCell {
                        header: true
                        text: "Right"
                    }
                    TableCell {
                        header: true
                        text: "Wrong"
                    }
                    TableCell {
                        header: true
                        text: "Acc."
                    }
                    TableCell {
                        header: true
                        text: "Score"
                    }
                }

                Repeater {
                    model: screen.analysis.sections

                    delegate: RowLayout {
                        id: row

                        required property var modelData
                        required property int index

                        objectName: "sectionRow" + row.index
                        Layout.fillWidth: true
                        spacing: 0

                        TableCell {
                            objectName: "name"
                            Layout.preferredWidth: 2.2
                            align: Text.AlignLeft
                            bold: true
                            textColor: ColorCodes.examAccent
                            text: row.modelData.name
                        }
                        TableCell {
                            objectName: "attTot"
                            text: row.modelData.attTot
                        }
                        TableCell {
                            objectName: "right"
                            bold: true
                            textColor: ColorCodes.green
                            text: row.modelData.right
                        }
                        TableCell {
                            objectName: "wrong"
                            bold: true
                            textColor: ColorCodes.red
                            text: row.modelData.wrong
                        }
                        TableCell {
                            objectName: "accuracy"
                            textColor: row.modelData.accuracyColor
                            text: row.modelData.accuracy
                        }
                        TableCell {
                            objectName: "score"
                            bold: true
                            text: row.modelData.score
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12

                Button {
                    id: dashboardButton

                    objectName: "dashboardButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 52
                    flat: true
                    text: "Dashboard"
                    font.capitalization: Font.MixedCase
                    font.bold: true
                    onClicked: screen.goToDashboard()

                    background: Rectangle {
                        radius: 10
                        color: dashboardButton.down ? ThemeNotifier.hoverTint : ColorCodes.none
                        border.width: 1.5
                        border.color: ColorCodes.navy
                    }
                    contentItem: Label {
                        text: dashboardButton.text
                        font: dashboardButton.font
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: ThemeNotifier.resultHeading
                    }
                }

                Button {
                    id: solutionsButton

                    objectName: "viewSolutionsButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 52
                    text: "View Solutions"
                    font.capitalization: Font.MixedCase
                    font.bold: true
                    onClicked: screen.viewSolutions()

                    background: Rectangle {
                        radius: 10
                        color: solutionsButton.down ? Qt.darker(ColorCodes.navy, 1.2) : ColorCodes.navy
                    }
                    contentItem: Label {
                        text: solutionsButton.text
                        font: solutionsButton.font
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: ColorCodes.white
                    }
                }
            }
        }
    }
}
