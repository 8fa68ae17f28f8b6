package com.sorvel.engine;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * What both desktop activities share: a record of every call they receive (on stderr, unless
 * the system property "sorvel.echo" is false, and for tests to read) and answers sent back later
 * from a Java thread, as a video or a share sheet would. The delay is the system property
 * "sorvel.answerDelayMs" (default 1000).
 */
public final class StandIn {
    private static final List<String> calls = new ArrayList<>();

    // One thread, so answers keep the order of the calls that asked for them.
    private static final ScheduledExecutorService answers =
            Executors.newSingleThreadScheduledExecutor(task -> {
                Thread thread = new Thread(task, "sorvel-java-answers");
                thread.setDaemon(true);
                return thread;
            });

    private static final boolean echo =
            Boolean.parseBoolean(System.getProperty("sorvel.echo", "true"));

    private StandIn() {}

    public static synchronized void record(String call) {
        if (echo) {
            System.err.println("[java] " + call);
        }
        calls.add(call);
    }

    /** Every call received so far, oldest first, as "Class.method arguments". */
    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static void answerLater(String what, Runnable answer) {
        long delay = Long.getLong("sorvel.answerDelayMs", 1000L);
        answers.schedule(() -> {
            try {
                answer.run();
            } catch (UnsatisfiedLinkError e) {
                record("no native registered for " + what);
            }
        }, delay, TimeUnit.MILLISECONDS);
    }
}
