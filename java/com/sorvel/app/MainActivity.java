package com.sorvel.app;

import com.sorvel.engine.StandIn;

/**
 * Desktop stand-in of the app's main activity: takes the game's command words and answers the
 * video words with the code the real app sends once the video has been watched.
 */
public final class MainActivity {
    private MainActivity() {}

    public static void QuibCallJava(String word) {
        StandIn.record("MainActivity.QuibCallJava " + word);
        final int code = answerTo(word);
        if (code != 0) StandIn.answerLater("QuibCallC", () -> QuibCallC(code));
    }

    /** The code a word is answered with; 0 for none ("start", "taptap" and unknown words). */
    static int answerTo(String word) {
        switch (word) {
            case "dailymovie": return 1;
            case "recoverymovie": return 2;
            case "headmovie": return 3;
            case "yazimovie1": return 4;
            case "yazimovie2": return 5;
            default: return 0;
        }
    }

    public static native void QuibCallC(int code);
}
