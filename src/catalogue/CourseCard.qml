import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Quorval

// The Home page's card of the one course: a rounded card with a diagonal blue gradient, its
// badges, name and marks, and the way into the paper catalogue. The whole card is one button.
AbstractButton {
    id: card

    readonly property real cornerRadius: 20

    implicitHeight: card.implicitContentHeight + card.topPadding + card.bottomPadding
    padding: 24
    hoverEnabled: true
    Accessible.name: "GSSSB Part - A"

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        // A rounded rectangle filled top left to bottom right.
        Shape {
            anchors.fill: parent

            ShapePath {
                readonly property real r: card.cornerRadius

                strokeWidth: -1
                startX: r
                startY: 0
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: card.width
                    y2: card.height

                    GradientStop {
                        position: 0
                        color: ColorCodes.navy
                    }

                    GradientStop {
                        position: 0.5
                        color: ColorCodes.courseGradientMiddle
                    }

                    GradientStop {
                        position: 1
                        color: ColorCodes.courseGradientEnd
                    }
                }

                PathLine {
                    x: card.width - card.cornerRadius
                    y: 0
                }

                PathArc {
                    x: card.width
                    y: card.cornerRadius
                    radiusX: card.cornerRadius
                    radiusY: card.cornerRadius
                }

                PathLine {
                    x: card.width
                    y: card.height - card.cornerRadius
                }

                PathArc {
                    x: card.width - card.cornerRadius
                    y: card.height
                    radiusX: card.cornerRadius
                    radiusY: card.cornerRadius
                }

                PathLine {
                    x: card.cornerRadius
                    y: card.height
                }

                PathArc {
                    x: 0
                    y: card.height - card.cornerRadius
                    radiusX: card.cornerRadius
                    radiusY: card.cornerRadius
                }

                PathLine {
                    x: 0
                    y: card.cornerRadius
                }

                PathArc {
                    x: card.cornerRadius
                    y: 0
                    radiusX: card.cornerRadius
                    radiusY: card.cornerRadius
                }
            }
        }

        MaterialIcon {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 4
            anchors.rightMargin: 12
            name: "school"
            size: 120
            color: ColorCodes.courseCardWatermark
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true

            Control {
                objectName: "topRatedBadge"
                horizontalPadding: 10
                verticalPadding: 5
                background: Rectangle {
                    radius: height / 2
                    color: ColorCodes.orange
                }
                contentItem: Row {
                    spacing: 4

                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "local_fire_department"
                        size: 14
                        color: ColorCodes.white
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Top Rated"
                        font.pixelSize: 11
                        font.bold: true
                        color: ColorCodes.white
                    }
                }
            }

            Item {
                Layout.fillWidth: true
            }

            Control {
                objectName: "mockTestBadge"
                horizontalPadding: 10
                verticalPadding: 5
                background: Rectangle {
                    radius: height / 2
                    color: ColorCodes.courseCardBadge
                }
                contentItem: Label {
                    text: "CBT Mock Test"
                    font.pixelSize: 11
                    font.bold: true
                    color: ColorCodes.white
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 18
            text: "GSSSB Part - A"
            wrapMode: Text.Wrap
            font.pixelSize: 24
            font.weight: Font.Black
            color: ColorCodes.white
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: "(90 Marks)"
            font.pixelSize: 14
            font.bold: true
            color: ColorCodes.courseCardSubtext
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "All Technical Cadre Old Original PYQs"
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: ColorCodes.courseCardSubtext
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 18
            implicitHeight: 1
            color: ColorCodes.courseCardRule
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8

            MaterialIcon {
                name: "play_circle_filled"
                size: 22
                color: ColorCodes.white
            }

            Label {
                Layout.fillWidth: true
                text: "View Papers"
                font.pixelSize: 14
                font.bold: true
                color: ColorCodes.white
            }

            Control {
                objectName: "openPill"
                horizontalPadding: 14
                verticalPadding: 8
                background: Rectangle {
                    radius: height / 2
                    color: ColorCodes.white
                }
                contentItem: Row {
                    spacing: 6

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Open"
                        font.pixelSize: 13
                        font.bold: true
                        color: ColorCodes.navy
                    }

                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow_forward"
                        size: 16
                        color: ColorCodes.navy
                    }
                }
            }
        }
    }
}
