import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The Profile page: who is signed in (logo, name, e-mail address) and signing out of this
// device, after which the sign-in screen is the only page left.
Page {
    id: screen

    property ProfileScreenState screenState: ProfileScreenState {}

    // The window's page stack: the shell that holds this page is one of its pages.
    function pageStack(): StackView {
        for (let item = screen.parent; item; item = item.parent) {
            const view = item as StackView;
            if (view)
                return view;
        }
        return null;
    }

    objectName: "ProfileScreen"
    header: TitleBar {
        title: "My Profile Account"
    }
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    Connections {
        target: screen.screenState

        function onSignedOut() {
            // Every page goes, the shell included; by its own file, so the sign-in screen
            // belongs to the stack and not to this page.
            const view = screen.pageStack();
            if (view)
                view.replace(null, Qt.resolvedUrl("AuthScreen.qml"));
        }
    }

    WaitIndicator {
        objectName: "profileProgress"
        anchors.centerIn: parent
        visible: screen.screenState.loading
        running: screen.screenState.loading
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 0
        visible: !screen.screenState.loading

        Rectangle {
            objectName: "profileCard"
            Layout.fillWidth: true
            Layout.preferredHeight: details.implicitHeight + 48
            radius: 16
            color: ThemeNotifier.card
            border.width: 1
            border.color: ThemeNotifier.cardBorder

            ColumnLayout {
                id: details

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 24
                spacing: 0

                RoundNetworkImage {
                    objectName: "profileLogo"
                    Layout.alignment: Qt.AlignHCenter
                    radius: 40
                    source: AppLinks.logo
                }

                Label {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    text: screen.screenState.name
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 18
                    font.bold: true
                    color: ThemeNotifier.heading
                }

                Label {
                    objectName: "profileEmail"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    text: screen.screenState.email
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WrapAnywhere
                    color: ColorCodes.grey
                }
            }
        }

        // Pushes the button to the bottom of the page.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Button {
            id: logOutButton

            objectName: "logOutButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            text: "Log Out From Device"
            font.pixelSize: 15
            font.bold: true
            font.capitalization: Font.MixedCase
            onClicked: screen.screenState.logOut()

            contentItem: Label {
                text: logOutButton.text
                font: logOutButton.font
                color: ColorCodes.red
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                radius: 12
                color: logOutButton.down || logOutButton.hovered ? ThemeNotifier.hoverTint : ColorCodes.none
                border.width: 2
                border.color: ColorCodes.red
            }
        }
    }
}
