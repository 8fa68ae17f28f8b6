package com.sorvel.test;

import com.sorvel.app.MainActivity;

/** Sends codes into the game from several Java threads at once, as many answers would. */
public final class CodeSenders {
    private static Thread[] threads = new Thread[0];

    private CodeSenders() {}

    /**
     * Starts {@code count} threads; each sends the comma-separated {@code codes} through
     * QuibCallC {@code rounds} times, thread t starting its round at code t.
     */
    public static synchronized void start(String codes, int count, int rounds) {
        String[] parts = codes.split(",");
        int[] list = new int[parts.length];
        for (int i = 0; i < parts.length; i++) list[i] = Integer.parseInt(parts[i].trim());
        threads = new Thread[count];
        for (int t = 0; t < count; t++) {
            final int offset = t;
            threads[t] = new Thread(() -> {
                for (int r = 0; r < rounds; r++) {
                    for (int i = 0; i < list.length; i++) {
                        MainActivity.QuibCallC(list[(i + offset) % list.length]);
                    }
                }
            }, "sorvel-codes-" + t);
            threads[t].start();
        }
    }

    /** True once every thread started has ended. */
    public static synchronized boolean done() {
        for (Thread thread : threads) {
            if (thread.isAlive()) return false;
        }
        return true;
    }
}
