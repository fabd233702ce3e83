pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The main shell: the navigation rail with the five destinations, a divider, and the selected
// destination's page, which is built anew on every visit.
Page {
    id: screen

    property MainScreenState screenState: MainScreenState {}
    readonly property alias currentPage: pageLoader.item

    objectName: "MainScreen"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    Connections {
        target: screen.screenState

        function onSelectedIndexChanged() {
            pageLoader.build();
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: rail

            objectName: "navigationRail"
            Layout.fillHeight: true
            Layout.preferredWidth: 88
            color: ThemeNotifier.card
            z: 1

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 16
                spacing: 4

                Repeater {
                    model: screen.screenState.destinations

                    delegate: Item {
                        id: destination

                        required property int index
                        required property var modelData
                        readonly property bool selected: destination.index === screen.screenState.selectedIndex

                        objectName: "railDestination" + destination.index
                        width: rail.width
                        height: 72

                        Rectangle {
                            id: indicator

                            objectName: "railIndicator"
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 8
                            width: 56
                            height: 32
                            radius: 16
                            color: destination.selected ? ThemeNotifier.railSelection
                                                        : (hover.containsMouse ? ThemeNotifier.hoverTint : ColorCodes.none)

                            MaterialIcon {
                                objectName: "railIcon"
                                anchors.centerIn: parent
                                name: destination.modelData.icon
                                color: destination.selected ? ThemeNotifier.railSelectedContent : ColorCodes.grey
                            }
                        }

                        Label {
                            objectName: "railLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.top: indicator.bottom
                            anchors.topMargin: 4
                            text: destination.modelData.label
                            font.pixelSize: 12
                            font.bold: destination.selected
                            color: destination.selected ? ThemeNotifier.railSelectedContent : ThemeNotifier.mutedText
                        }

                        MouseArea {
                            id: hover

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: screen.screenState.select(destination.index)
                        }
                    }
                }
            }

            // The rail sits slightly above the page.
            Rectangle {
                anchors.left: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.leftMargin: 1
                width: 6
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0
                        color: ThemeNotifier.railShadow
                    }

                    GradientStop {
                        position: 1
                        color: ColorCodes.none
                    }
                }
            }
        }

        Rectangle {
            objectName: "railDivider"
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: ThemeNotifier.divider
        }

        Loader {
            id: pageLoader

            // A fresh page each time: the old one goes with all its state.
            function build() {
                pageLoader.setSource(screen.screenState.currentPage, screen.screenState.currentPageProperties);
            }

            objectName: "pageLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: pageLoader.build()
        }
    }
}
