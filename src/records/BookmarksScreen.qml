pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// Saved doubts, oldest first: a card per saved question with its number and paper; a tap opens
// the paper as a new attempt at that question, "Solved" removes it.
Page {
    id: screen

    property BookmarksScreenState screenState: BookmarksScreenState {}

    objectName: "BookmarksScreen"
    title: "My Saved Doubts ⭐"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }
    header: TitleBar {
        title: screen.title
    }

    Component.onCompleted: screen.screenState.load()

    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: screen.screenState.count === 0
        text: "કોઈ ડાઉટ કે પ્રશ્ન સેવ કરેલ નથી."
        font.pixelSize: 16
        color: ColorCodes.grey
    }

    ListView {
        id: list

        objectName: "doubtList"
        anchors.fill: parent
        visible: screen.screenState.count > 0
        model: screen.screenState
        spacing: 12
        topMargin: 16
        bottomMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            id: card

            required property int index
            required property string badge
            required property string title
            required property bool canOpen

            objectName: "doubtCard" + card.index
            x: 16
            width: list.width - 32
            implicitHeight: cardRow.implicitHeight + 32
            radius: 14
            color: ThemeNotifier.card
            border.width: 1
            border.color: ThemeNotifier.doubtCardBorder

            MouseArea {
                objectName: "cardArea"
                anchors.fill: parent
                cursorShape: card.canOpen ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: screen.screenState.openDoubt(card.index)
            }

            RowLayout {
                id: cardRow

                anchors.fill: parent
                anchors.margins: 16
                spacing: 16

                Rectangle {
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    radius: 28
                    color: Qt.alpha(ColorCodes.orange, 0.1)

                    Label {
                        objectName: "badge"
                        anchors.fill: parent
                        anchors.margins: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        text: card.badge
                        font.pixelSize: 16
                        font.bold: true
                        color: ColorCodes.orange
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    Label {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: card.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: true
                        color: ThemeNotifier.heading
                    }

                    Label {
                        text: "View Question ➔"
                        font.pixelSize: 13
                        font.bold: true
                        color: ColorCodes.blue
                    }
                }

                Button {
                    id: solvedButton

                    objectName: "solvedButton"
                    flat: true
                    text: "Solved"
                    font.capitalization: Font.MixedCase
                    font.bold: true
                    onClicked: screen.screenState.removeBookmark(card.index)

                    background: Rectangle {
                        implicitHeight: 40
                        radius: 8
                        color: solvedButton.down ? Qt.darker(ColorCodes.solvedTint, 1.05) : ColorCodes.solvedTint
                        border.color: ColorCodes.solvedBorder
                    }
                    contentItem: Row {
                        spacing: 6
                        leftPadding: 4
                        rightPadding: 4

                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check_circle"
                            size: 18
                            color: ColorCodes.green
                        }

                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: solvedButton.text
                            font: solvedButton.font
                            color: ColorCodes.green
                        }
                    }
                }
            }
        }
    }
}
