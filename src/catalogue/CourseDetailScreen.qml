pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The paper catalogue: the paper files of the folders "free" and "paid", one card each with the
// serial, title and date read from the file name; "Start" opens the exam over the catalogue.
Page {
    id: screen

    property CourseDetailScreenState screenState: CourseDetailScreenState {}

    function back() {
        const view = screen.StackView.view;
        if (view && view.currentItem === screen)
            view.pop();
    }

    objectName: "CourseDetailScreen"
    // Escape and the back key leave the page as its back button does.
    focus: true
    Keys.onEscapePressed: screen.back()
    Keys.onBackPressed: screen.back()
    StackView.onActivated: screen.forceActiveFocus()
    title: "GSSSB Part - A Papers"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    header: ToolBar {
        objectName: "catalogueTitleBar"
        implicitHeight: 56
        background: Rectangle {
            color: ThemeNotifier.card

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: ThemeNotifier.divider
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 8

            ToolButton {
                objectName: "backButton"
                Accessible.name: "Back"
                onClicked: screen.back()

                contentItem: MaterialIcon {
                    name: "arrow_back"
                    color: ThemeNotifier.heading
                }
            }

            Label {
                objectName: "catalogueTitle"
                Layout.fillWidth: true
                text: screen.title
                elide: Text.ElideRight
                font.pixelSize: 20
                font.bold: true
                color: ThemeNotifier.heading
            }
        }
    }

    WaitIndicator {
        objectName: "catalogueProgress"
        anchors.centerIn: parent
        visible: screen.screenState.isLoading
        running: screen.screenState.isLoading
    }

    ListView {
        id: list

        objectName: "paperList"
        anchors.fill: parent
        visible: !screen.screenState.isLoading
        topMargin: 20
        bottomMargin: 20
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.screenState.papers

        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string filePath
            required property string srNo
            required property string title
            required property string subtitle

            objectName: "paperCard" + row.index
            width: list.width
            height: card.height

            Rectangle {
                id: card

                width: Math.min(row.width - 40, 960)
                x: (row.width - width) / 2
                height: cardRow.implicitHeight + 32
                radius: 14
                color: ThemeNotifier.card
                border.width: 1
                border.color: ThemeNotifier.cardBorder

                RowLayout {
                    id: cardRow

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 14

                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: ColorCodes.paperBadgeTint

                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "assignment"
                            size: 22
                            color: ColorCodes.green
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8

                            Rectangle {
                                objectName: "serialBox"
                                visible: row.srNo !== ""
                                implicitWidth: serial.implicitWidth + 12
                                implicitHeight: serial.implicitHeight + 4
                                radius: 4
                                color: ColorCodes.navy

                                Label {
                                    id: serial

                                    objectName: "serial"
                                    anchors.centerIn: parent
                                    text: row.srNo
                                    font.pixelSize: 11
                                    font.bold: true
                                    color: ColorCodes.white
                                }
                            }

                            Label {
                                objectName: "paperTitle"
                                Layout.fillWidth: true
                                text: row.title
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                font.bold: true
                                color: ThemeNotifier.heading
                            }
                        }

                        Label {
                            objectName: "paperSubtitle"
                            Layout.fillWidth: true
                            text: row.subtitle
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: ColorCodes.grey
                        }
                    }

                    Button {
                        id: startButton

                        objectName: "startButton"
                        text: "Start"
                        font.bold: true
                        font.capitalization: Font.MixedCase
                        Material.foreground: ColorCodes.white
                        onClicked: ExamScreens.open({
                            "examName": row.title,
                            "filePath": row.filePath
                        })

                        background: Rectangle {
                            implicitWidth: 88
                            implicitHeight: 40
                            radius: 8
                            color: ColorCodes.navy
                            opacity: startButton.down ? 0.85 : 1
                        }
                    }
                }
            }
        }
    }
}
