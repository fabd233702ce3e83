pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The About page: the product's header and the outside links in two cards. The whole page
// scrolls.
Page {
    id: screen

    property AboutScreenState screenState: AboutScreenState {}

    objectName: "AboutScreen"
    header: TitleBar {
        title: "About Quorval"
        flat: true
    }
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    component LinkCard: Rectangle {
        id: card

        property var tiles: []

        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        implicitHeight: cardColumn.implicitHeight + 2
        radius: 16
        color: ThemeNotifier.card
        border.width: 1
        border.color: ThemeNotifier.cardBorder
        clip: true

        Column {
            id: cardColumn

            x: 1
            y: 1
            width: card.width - 2

            Repeater {
                model: card.tiles

                delegate: Column {
                    id: entry

                    required property int index
                    required property var modelData

                    width: cardColumn.width

                    Rectangle {
                        width: parent.width - 32
                        x: 16
                        height: 1
                        color: ThemeNotifier.divider
                        visible: entry.index > 0
                    }

                    AboutListTile {
                        objectName: "aboutTile" + entry.modelData.index
                        width: parent.width
                        title: entry.modelData.title
                        subtitle: entry.modelData.subtitle
                        icon: entry.modelData.icon
                        colour: entry.modelData.colour
                        onActivated: screen.screenState.openTile(entry.modelData.index)
                    }
                }
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "aboutScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content

            width: scroller.width
            spacing: 0

            // The header: the bar's colour continues down to two rounded corners.
            Rectangle {
                objectName: "aboutHeader"
                Layout.fillWidth: true
                Layout.preferredHeight: headerColumn.implicitHeight + 56
                radius: 30
                color: ThemeNotifier.card

                // Square top corners.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: parent.radius
                    color: parent.color
                }

                ColumnLayout {
                    id: headerColumn

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 16
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    spacing: 0

                    RoundNetworkImage {
                        objectName: "aboutLogo"
                        Layout.alignment: Qt.AlignHCenter
                        radius: 45
                        source: AppLinks.logo
                    }

                    Label {
                        objectName: "productTitle"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        text: "Quorval CBT PYQs Platform"
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 20
                        font.weight: Font.Black
                        color: ThemeNotifier.productTitle
                    }

                    Label {
                        objectName: "createdBy"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        text: screen.screenState.createdBy
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.bold: true
                        color: ColorCodes.grey
                    }

                    Label {
                        objectName: "founderCredit"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        text: screen.screenState.founderCredit
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 16
                        font.bold: true
                        color: ColorCodes.creditBlue
                    }
                }
            }

            LinkCard {
                objectName: "linkCard"
                Layout.topMargin: 24
                tiles: screen.screenState.linkCard
            }

            LinkCard {
                objectName: "legalCard"
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                tiles: screen.screenState.legalCard
            }
        }
    }
}
