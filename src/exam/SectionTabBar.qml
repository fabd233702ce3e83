pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The section tabs, scrolling sideways, and the text size buttons "A+" and "A-".
Rectangle {
    id: bar

    required property CbtSimulatorScreenState screenState

    objectName: "sectionTabBar"
    implicitHeight: 46
    color: ThemeNotifier.card

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 1
        spacing: 0

        ListView {
            id: tabs

            objectName: "sectionTabs"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: bar.screenState.sections

            // The active tab stays in view.
            Connections {
                target: bar.screenState

                function onPositionChanged() {
                    const names = bar.screenState.sections;
                    for (let i = 0; i < names.length; ++i) {
                        if (names[i] === bar.screenState.currentSection)
                            tabs.positionViewAtIndex(i, ListView.Contain);
                    }
                }
            }

            delegate: Item {
                id: tab

                required property string modelData
                required property int index
                readonly property bool active: tab.modelData === bar.screenState.currentSection

                objectName: "sectionTab" + tab.index
                width: tabLabel.implicitWidth + 32
                height: tabs.height

                Label {
                    id: tabLabel

                    anchors.centerIn: parent
                    text: tab.modelData
                    font.pixelSize: 14
                    font.bold: true
                    color: tab.active ? ColorCodes.examAccent : ColorCodes.grey
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 3
                    color: tab.active ? ColorCodes.examAccent : ColorCodes.none
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.screenState.changeSection(tab.modelData)
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            color: ThemeNotifier.divider
        }

        Repeater {
            model: [
                {
                    "key": "fontUp",
                    "label": "A+"
                },
                {
                    "key": "fontDown",
                    "label": "A-"
                }
            ]

            delegate: AbstractButton {
                id: fontButton

                required property var modelData

                objectName: fontButton.modelData.key
                Layout.fillHeight: true
                implicitWidth: 44
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                onClicked: fontButton.modelData.key === "fontUp" ? bar.screenState.increaseFont()
                                                                : bar.screenState.decreaseFont()

                contentItem: Label {
                    text: fontButton.modelData.label
                    font.pixelSize: 15
                    font.bold: true
                    color: ThemeNotifier.onBackground
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: ThemeNotifier.divider
    }
}
