package com.sorvel.engine;

/**
 * Desktop stand-in of the engine project's default activity: notifications, share dialogs,
 * links and ads only log here. A share answers snsCallBack and a video ad completeMovieReward,
 * later, from a Java thread. Installed apps are the comma-separated system property
 * "sorvel.installed" (default none).
 */
public final class EngineActivity {
    private EngineActivity() {}

    public static void setLocalNotification(String message, int seconds, int tag) {
        StandIn.record("EngineActivity.setLocalNotification " + message + " " + seconds + " " + tag);
    }

    public static void cancelLocalNotification(int tag) {
        StandIn.record("EngineActivity.cancelLocalNotification " + tag);
    }

    public static void openTweetDialogWithItem(String text, String image) {
        StandIn.record("EngineActivity.openTweetDialogWithItem " + text + " " + image);
        StandIn.answerLater("snsCallBack", EngineActivity::snsCallBack);
    }

    public static void openFacebookDialogWithItem(String text, String image) {
        StandIn.record("EngineActivity.openFacebookDialogWithItem " + text + " " + image);
        StandIn.answerLater("snsCallBack", EngineActivity::snsCallBack);
    }

    public static void openLineDialog(String text) {
        StandIn.record("EngineActivity.openLineDialog " + text);
        StandIn.answerLater("snsCallBack", EngineActivity::snsCallBack);
    }

    public static void openReview(String url) {
        StandIn.record("EngineActivity.openReview " + url);
    }

    public static boolean isInstalled(String name) {
        StandIn.record("EngineActivity.isInstalled " + name);
        for (String installed : System.getProperty("sorvel.installed", "").split(",")) {
            if (!installed.isEmpty() && installed.equals(name)) return true;
        }
        return false;
    }

    public static void openUrl(String url) {
        StandIn.record("EngineActivity.openUrl " + url);
    }

    public static void adMobShowInter() {
        StandIn.record("EngineActivity.adMobShowInter");
    }

    public static void sendView(String screen) {
        StandIn.record("EngineActivity.sendView " + screen);
    }

    /** A video ad is always ready on the desktop. */
    public static boolean isAdfurikun() {
        StandIn.record("EngineActivity.isAdfurikun");
        return true;
    }

    public static void showAdfurikun() {
        StandIn.record("EngineActivity.showAdfurikun");
        StandIn.answerLater("completeMovieReward", EngineActivity::completeMovieReward);
    }

    public static native void snsCallBack();

    public static native void completeMovieReward();
}
