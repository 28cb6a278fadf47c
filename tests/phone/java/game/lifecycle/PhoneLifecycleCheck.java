package game.lifecycle;

import java.io.File;
import java.io.IOException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

// The activity's lifecycle as Android runs it, against libgame.so in a plain VM:
//
//   java -Xcheck:jni -cp CLASSES game.lifecycle.PhoneLifecycleCheck MODE LIB CONTENT DATA
//
// "lifecycle": the answers before the start and after a failed one, the passed settings, broken
// frame times, the web view on a resized surface, a stop and a start from a new thread, the log.
// "exit": the process ends (System.exit) with the game running and no nativeStop.
// "soak": 200 starts and stops, every other one from a new thread, with the feed's downloads
// under way; the process's threads and open files stay as they were.
// The exit status is 0 when every check held.
public final class PhoneLifecycleCheck {
    private static final double FRAME = 1.0 / 30;
    private static final int RUNNING = -1;
    private static final int REFUSED = -2;
    private static final int NO_GAME = -3;
    // How long the soak's feed holds a connection.
    private static final long HOLD_MS = 300;
    private static int failures;

    private PhoneLifecycleCheck() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: PhoneLifecycleCheck lifecycle|exit|soak LIB CONTENT DATA");
            System.exit(2);
        }
        System.load(args[1]);
        String content = args[2], data = args[3];
        switch (args[0]) {
            case "lifecycle":
                lifecycle(content, data);
                break;
            case "exit":
                exitWhileRunning(content, data);
                break;
            case "soak":
                soak(content, data);
                break;
            default:
                expect(false, "a mode: " + args[0]);
        }
        System.out.println("phone lifecycle check: " + failures + " failure(s)");
        System.exit(failures > 0 ? 1 : 0);
    }

    private static void expect(boolean ok, String what) {
        if (ok) return;
        ++failures;
        System.out.println("FAILED: " + what);
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            int status = LifecycleActivity.nativeFrame(FRAME);
            if (status != RUNNING) {
                expect(false, "the game runs (frame answered " + status + ")");
                return;
            }
        }
    }

    // A tap at design points (y up) on a surface of width by height pixels.
    private static void tap(float x, float y, int width, int height) {
        float px = x * width / 960f, py = (640 - y) * height / 640f;
        LifecycleActivity.nativeTouchBegan(0, px, py);
        frames(1);
        LifecycleActivity.nativeTouchEnded(0, px, py);
        frames(1);
    }

    private static boolean logged(List<String> logs, String start) {
        for (String line : logs)
            if (line.startsWith(start)) return true;
        return false;
    }

    private static void lifecycle(String content, String data) throws Exception {
        expect(LifecycleActivity.nativeFrame(FRAME) == NO_GAME, "before the start: no game");
        expect(LifecycleActivity.nativeSetting("GAME_PRIVACY_URL",
                       "https://privacy.example/lifecycle.html"),
               "the privacy page is a setting");
        expect(!LifecycleActivity.nativeSetting("GAME_NO_SUCH_THING", "1"), "an unknown setting");
        LifecycleActivity.nativeSurfaceSize(1920, 960);
        File empty = Files.createDirectories(Path.of(data, "..", "empty-content")).toFile();
        String[][] failing = {
            {data, content + "/no-such-folder", "6 phone: the game did not start: no content in"},
            {data, empty.getPath(), "6 phone: the game did not start: no content in"},
            {"/proc", content,
                "6 phone: the game did not start: cannot write in the data directory \"/proc\""},
        };
        for (String[] c : failing) {
            LifecycleActivity.takeLogs();
            expect(!LifecycleActivity.nativeStart(c[0], c[1]), "no start in " + c[0] + " " + c[1]);
            expect(LifecycleActivity.nativeFrame(FRAME) == NO_GAME, "a failed start: no game");
            List<String> logs = LifecycleActivity.takeLogs();
            expect(logged(logs, c[2]), "the log method heard why: " + logs);
        }

        expect(LifecycleActivity.nativeStart(data, content), "the game starts");
        expect(LifecycleActivity.nativeScenesEntered() == 1, "one scene entered at the start");
        // A broken clock: none of it moves the game, and it runs on.
        for (double dt : new double[] {Double.NaN, Double.POSITIVE_INFINITY,
                 Double.NEGATIVE_INFINITY, -1, 1e300})
            expect(LifecycleActivity.nativeFrame(dt) == RUNNING, "a frame of " + dt + " runs");
        frames(120);
        // The cookie notice's OK, then the privacy page in its web view.
        tap(892, 74, 1920, 960);
        frames(45);
        LifecycleActivity.takeCalls();
        tap(860, 590, 1920, 960);
        frames(45);
        List<String> shown = LifecycleActivity.takeCalls();
        expect(shown.contains("webViewLoadURL https://privacy.example/lifecycle.html")
                       && shown.contains("webViewSetRect 151 203 1600 600"),
               "the passed privacy page is shown over its node: " + shown);
        // The phone turned: the view follows its node onto the new surface, its page kept.
        LifecycleActivity.nativeSurfaceSize(960, 640);
        expect(LifecycleActivity.takeCalls().equals(List.of("webViewSetRect 75 136 800 400")),
               "the web view is placed again on the new surface");
        tap(926, 46, 960, 640);
        frames(45);
        expect(LifecycleActivity.takeCalls().contains("webViewHide"), "the page is closed");
        int entered = LifecycleActivity.nativeScenesEntered();

        // onDestroy, then a new activity whose render thread is another.
        LifecycleActivity.nativeStop();
        expect(LifecycleActivity.nativeFrame(FRAME) == NO_GAME, "after the stop: no game");
        int[] answers = new int[4];
        boolean[] started = new boolean[1];
        Thread render = new Thread(() -> {
            started[0] = LifecycleActivity.nativeStart(data, content);
            answers[0] = LifecycleActivity.nativeScenesEntered();
            answers[1] = LifecycleActivity.nativeFrame(FRAME);
            try {
                Thread other = new Thread(() -> answers[2] = LifecycleActivity.nativeFrame(FRAME));
                other.start();
                other.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            LifecycleActivity.nativeStop();
            answers[3] = LifecycleActivity.nativeFrame(FRAME);
        }, "second-render-thread");
        render.start();
        render.join();
        expect(entered > 1, "the first run entered more than one scene (" + entered + ")");
        expect(started[0], "a start from a new thread after the stop");
        expect(answers[0] == 1, "the scenes entered count from that start (" + answers[0] + ")");
        expect(answers[1] == RUNNING, "its frames run (" + answers[1] + ")");
        expect(answers[2] == REFUSED, "its game refuses a third thread (" + answers[2] + ")");
        expect(answers[3] == NO_GAME, "after its stop: no game (" + answers[3] + ")");
        expect(logged(LifecycleActivity.takeLogs(),
                       "6 phone: refused nativeFrame: not called on the game's main thread"),
               "the refusal reached the log method");
        // And back on the first thread.
        expect(LifecycleActivity.nativeStart(data, content), "a start on the first thread again");
        frames(10);
        LifecycleActivity.nativeStop();
    }

    // The activity never hears onDestroy: the process ends with the game on its exit dialog.
    private static void exitWhileRunning(String content, String data) {
        LifecycleActivity.nativeSurfaceSize(960, 640);
        expect(LifecycleActivity.nativeStart(data, content), "the game starts");
        frames(120);
        LifecycleActivity.nativeBackKey();
        frames(30);
        System.out.println("phone lifecycle check: " + failures + " failure(s) before the exit");
        System.exit(failures > 0 ? 1 : 0);
    }

    // The process's threads by name, but for the VM's own pools of garbage collectors and
    // compilers, which grow and shrink with the load.
    private static List<String> threadNames() throws IOException {
        List<String> names = new java.util.ArrayList<>();
        File[] tasks = new File("/proc/self/task").listFiles();
        if (tasks == null) return names;
        for (File task : tasks) {
            String name = Files.readString(task.toPath().resolve("comm")).trim();
            if (!name.matches("(GC Thread|G1 Conc|G1 Refine|C1 Compiler|C2 Compiler).*"))
                names.add(name);
        }
        java.util.Collections.sort(names);
        return names;
    }

    private static int count(String dir) {
        String[] names = new File(dir).list();
        return names == null ? -1 : names.length;
    }

    private static void cycle(String content, String data) {
        expect(LifecycleActivity.nativeStart(data, content), "a start in the soak");
        frames(5);
        LifecycleActivity.nativeStop();
    }

    // Until the feed has let go of every connection the cycles made.
    private static void settle() throws InterruptedException {
        Thread.sleep(2 * HOLD_MS);
    }

    private static void soak(String content, String data) throws Exception {
        // A feed that takes each request and never answers it, letting go after a while: every
        // stop comes while its downloads are under way.
        AtomicInteger requests = new AtomicInteger();
        ServerSocket feed = new ServerSocket(0, 64, InetAddress.getLoopbackAddress());
        ScheduledExecutorService closer = Executors.newSingleThreadScheduledExecutor();
        Thread acceptor = new Thread(() -> {
            while (!feed.isClosed()) {
                try {
                    Socket s = feed.accept();
                    requests.incrementAndGet();
                    closer.schedule(() -> {
                        try {
                            s.close();
                        } catch (IOException e) {
                            // Already gone with the game's end of it.
                        }
                    }, HOLD_MS, TimeUnit.MILLISECONDS);
                } catch (IOException e) {
                    return;
                }
            }
        }, "feed");
        acceptor.start();
        expect(LifecycleActivity.nativeSetting("GAME_FEED_URL",
                       "http://127.0.0.1:" + feed.getLocalPort() + "/"),
               "the feed is a setting");
        LifecycleActivity.nativeSurfaceSize(960, 640);
        final int warmUp = 20, cycles = 200;
        int threads = 0, files = 0;
        for (int i = 0; i < cycles; ++i) {
            if (i == warmUp) {
                settle();
                threads = threadNames().size();
                System.out.println("threads after the warm-up: " + threadNames());
                files = count("/proc/self/fd");
            }
            if (i % 2 == 0) {
                cycle(content, data);
            } else {
                Thread t = new Thread(() -> cycle(content, data), "cycle-" + i);
                t.start();
                t.join();
            }
        }
        settle();
        int threadsAfter = threadNames().size(), filesAfter = count("/proc/self/fd");
        System.out.println("threads after the soak: " + threadNames());
        String rss = "";
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("VmRSS:")) rss = line.substring(6).trim();
        System.out.println("soak: " + cycles + " cycles, " + requests.get()
                + " feed connections, threads " + threads + " -> " + threadsAfter
                + ", open files " + files + " -> " + filesAfter + ", resident " + rss);
        expect(requests.get() >= cycles, "the feed was asked in the cycles (" + requests.get() + ")");
        // One left per cycle would be 180 more.
        expect(threadsAfter == threads, "no thread left behind by the cycles");
        expect(filesAfter <= files + 2, "no file left open by the cycles");
        feed.close();
        closer.shutdownNow();
    }
}
