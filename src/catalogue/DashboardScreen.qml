pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The Home page: the greeting, the quote and the notice card from app_settings, the one course
// of the application, and the theme button. The notice board and the catalogue open over the
// whole shell.
Page {
    id: screen

    property DashboardScreenState screenState: DashboardScreenState {}

    // The window's page stack: the shell that holds this page lies on it.
    function pageStack(): StackView {
        for (let item = screen.parent; item; item = item.parent) {
            if (item.StackView.view)
                return item.StackView.view;
        }
        return null;
    }

    function openNoticeBoard() {
        screen.pageStack()?.push(Qt.resolvedUrl("TelegramNoticeBoard.qml"), {
            "noticeText": screen.screenState.noticeBoardText
        });
    }

    function openCatalogue() {
        screen.pageStack()?.push(Qt.resolvedUrl("CourseDetailScreen.qml"));
    }

    objectName: "DashboardScreen"
    title: "Home"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    header: ToolBar {
        objectName: "dashboardTitleBar"
        implicitHeight: 64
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
            anchors.leftMargin: 20
            anchors.rightMargin: 12
            spacing: 12

            RoundNetworkImage {
                objectName: "dashboardLogo"
                radius: 16
                source: AppLinks.logo
            }

            Label {
                objectName: "dashboardTitle"
                Layout.fillWidth: true
                text: "Quorval PC"
                elide: Text.ElideRight
                font.pixelSize: 20
                font.weight: Font.Black
                color: ThemeNotifier.heading
            }

            ToolButton {
                objectName: "themeButton"
                Accessible.name: "Switch theme"
                onClicked: screen.screenState.toggleTheme()

                contentItem: MaterialIcon {
                    objectName: "themeIcon"
                    name: screen.screenState.themeIcon
                    color: ThemeNotifier.themeToggleIcon
                }
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "dashboardScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body

            width: Math.min(scroller.width - 48, 960)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 0

            Label {
                objectName: "welcomeLine"
                Layout.fillWidth: true
                text: screen.screenState.welcomeText
                wrapMode: Text.Wrap
                font.pixelSize: 24
                font.weight: Font.Black
                color: ThemeNotifier.heading
            }

            Rectangle {
                objectName: "quoteBox"
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: quoteRow.implicitHeight + 32
                radius: 16
                color: ThemeNotifier.quoteTint

                RowLayout {
                    id: quoteRow

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12

                    MaterialIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "format_quote"
                        size: 28
                        color: ThemeNotifier.quoteText
                    }

                    Label {
                        objectName: "quoteText"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: screen.screenState.quoteText
                        wrapMode: Text.Wrap
                        font.pixelSize: 15
                        font.bold: true
                        font.italic: true
                        color: ThemeNotifier.quoteText
                    }
                }
            }

            Rectangle {
                objectName: "noticeCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: noticeRow.implicitHeight + 32
                radius: 16
                color: noticeArea.containsMouse ? Qt.tint(ThemeNotifier.card, ThemeNotifier.hoverTint) : ThemeNotifier.card
                border.width: 1
                border.color: ThemeNotifier.cardBorder

                RowLayout {
                    id: noticeRow

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 16

                    Rectangle {
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 24
                        color: ColorCodes.noticeIconTint

                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "campaign"
                            color: ColorCodes.blue
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Label {
                            Layout.fillWidth: true
                            text: "Quorval Official Updates"
                            elide: Text.ElideRight
                            font.pixelSize: 16
                            font.bold: true
                            color: ColorCodes.blue
                        }

                        Label {
                            Layout.fillWidth: true
                            text: "Tap to view latest announcements ➔"
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            font.bold: true
                            color: ColorCodes.grey
                        }
                    }
                }

                MouseArea {
                    id: noticeArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.openNoticeBoard()
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 28
                text: "Available Courses"
                font.pixelSize: 18
                font.bold: true
                color: ThemeNotifier.heading
            }

            CourseCard {
                objectName: "courseCard"
                Layout.fillWidth: true
                Layout.topMargin: 14
                onClicked: screen.openCatalogue()
            }
        }
    }
}
