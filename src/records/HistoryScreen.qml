pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// Past attempts, newest first: a card per attempt with its score badge, name, date and counts;
// a tap reopens the attempt in review mode, the bin deletes it, "Clear All" deletes them all.
Page {
    id: screen

    property HistoryScreenState screenState: HistoryScreenState {}

    objectName: "HistoryScreen"
    title: "Past Exam Attempts"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }
    header: TitleBar {
        title: screen.title

        ToolButton {
            objectName: "clearAllButton"
            visible: screen.screenState.count > 0
            text: "Clear All"
            font.capitalization: Font.MixedCase
            font.bold: true
            onClicked: screen.screenState.clearAll()

            contentItem: Label {
                text: "Clear All"
                font.pixelSize: 15
                font.bold: true
                color: ColorCodes.red
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Component.onCompleted: screen.screenState.load()

    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: screen.screenState.count === 0
        text: "કોઈ એક્ઝામ રેકોર્ડ નથી."
        font.pixelSize: 16
        font.bold: true
        color: ColorCodes.grey
    }

    ListView {
        id: list

        objectName: "historyList"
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
            required property string details

            objectName: "historyCard" + card.index
            x: 16
            width: list.width - 32
            implicitHeight: cardRow.implicitHeight + 32
            radius: 14
            color: ThemeNotifier.card
            border.width: 1
            border.color: ThemeNotifier.historyCardBorder

            MouseArea {
                objectName: "cardArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: screen.screenState.openSolution(card.index)
            }

            RowLayout {
                id: cardRow

                anchors.fill: parent
                anchors.margins: 16
                spacing: 16

                Rectangle {
                    Layout.preferredWidth: 60
                    Layout.preferredHeight: 60
                    radius: 30
                    color: Qt.alpha(ColorCodes.blue, 0.1)

                    Label {
                        objectName: "badge"
                        anchors.centerIn: parent
                        text: card.badge
                        font.pixelSize: 16
                        font.bold: true
                        color: ColorCodes.blue
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: card.title
                        wrapMode: Text.Wrap
                        font.pixelSize: 16
                        font.bold: true
                        color: ThemeNotifier.heading
                    }

                    Label {
                        objectName: "details"
                        Layout.fillWidth: true
                        text: card.details
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: ColorCodes.grey
                    }

                    Label {
                        Layout.topMargin: 2
                        text: "View Paper & Solution ➔"
                        font.pixelSize: 13
                        font.bold: true
                        color: ColorCodes.green
                    }
                }

                ToolButton {
                    objectName: "deleteButton"
                    onClicked: screen.screenState.remove(card.index)
                    Accessible.name: "Delete"

                    contentItem: MaterialIcon {
                        name: "delete_outline"
                        color: ColorCodes.red
                    }
                }
            }
        }
    }
}
