pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The notice board: the updates of the notice text as chat bubbles, one a line, under a navy
// title bar with their count. Opened over the whole shell from the Home page's notice card.
Page {
    id: screen

    // The whole notice, one update a line.
    property string noticeText
    property TelegramNoticeBoardState screenState: TelegramNoticeBoardState {
        noticeText: screen.noticeText
    }

    function back() {
        const view = screen.StackView.view;
        if (view && view.currentItem === screen)
            view.pop();
    }

    objectName: "TelegramNoticeBoard"
    // Escape and the back key leave the page as its back button does.
    focus: true
    Keys.onEscapePressed: screen.back()
    Keys.onBackPressed: screen.back()
    StackView.onActivated: screen.forceActiveFocus()
    title: "Quorval Official"
    background: Rectangle {
        color: ThemeNotifier.noticeBoardBackground
    }

    header: ToolBar {
        objectName: "noticeTitleBar"
        implicitHeight: 64
        background: Rectangle {
            color: ColorCodes.navy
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
                    color: ColorCodes.white
                }
            }

            RoundNetworkImage {
                objectName: "noticeLogo"
                radius: 18
                source: AppLinks.logo
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 4
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: "Quorval Official"
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.bold: true
                    color: ColorCodes.white
                }

                Label {
                    objectName: "countLine"
                    Layout.fillWidth: true
                    text: screen.screenState.countLine
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: ColorCodes.courseCardSubtext
                }
            }
        }
    }

    ListView {
        id: bubbles

        objectName: "noticeBubbles"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.screenState.updates

        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string modelData

            objectName: "bubble" + row.index
            width: bubbles.width
            height: bubble.height

            Rectangle {
                id: bubble

                readonly property real widest: row.width - 16 - 40

                x: 16
                width: Math.min(bubble.widest, Math.max(updateText.implicitWidth, label.implicitWidth) + 28)
                height: updateText.height + label.height + 30
                radius: 16
                color: ThemeNotifier.noticeBubble

                // The nearly square bottom-left corner, where the bubble points.
                Rectangle {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 16
                    height: 16
                    radius: 4
                    color: ThemeNotifier.noticeBubble
                }

                Text {
                    id: updateText

                    objectName: "updateText"
                    x: 14
                    y: 12
                    width: bubble.width - 28
                    text: row.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    lineHeight: 1.4
                    color: ThemeNotifier.noticeBubbleText
                }

                Text {
                    id: label

                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.top: updateText.bottom
                    anchors.topMargin: 6
                    text: "Admin • Update"
                    font.pixelSize: 10
                    font.bold: true
                    color: ColorCodes.grey
                }
            }
        }
    }
}
