package game.phone;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

// A phone host in a plain VM: loads libgame.so, starts the game, plays an input script through
// the native methods as an activity would (a surface of twice the design size), and checks what
// came out against what the desktop's headless host did with the same script.
//
//   java -Xcheck:jni -cp CLASSES game.phone.PhoneHostCheck LIB CONTENT DATA SCRIPT EXPECTED
//
// EXPECTED holds the headless run's outcome, one fact a line: "scene NAME", "call METHOD ARG",
// "url URL", "page URL", "store KEY VALUE". The exit status is 0 when every check held.
public final class PhoneHostCheck {
    private static final double FRAME = 1.0 / 30;
    private static final int WIDTH = 960;
    private static final int HEIGHT = 640;
    // The surface: each axis stretched on its own, as on a phone of another shape.
    private static final float SCALE_X = 2.0f;
    private static final float SCALE_Y = 1.5f;

    private final List<String> scenes = new ArrayList<>();
    // How long each frame took (logic, drawing and the picture's copy), for the log only.
    private final List<Long> frameNanos = new ArrayList<>();
    private ByteBuffer picture;
    private int failures;

    private PhoneHostCheck() {}

    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length != 5) {
            System.err.println("usage: PhoneHostCheck LIB CONTENT DATA SCRIPT EXPECTED");
            System.exit(2);
        }
        System.load(args[0]);
        PhoneHostCheck check = new PhoneHostCheck();
        check.run(args[1], args[2], Path.of(args[3]), Path.of(args[4]));
        List<Long> t = new ArrayList<>(check.frameNanos);
        java.util.Collections.sort(t);
        if (!t.isEmpty())
            System.out.printf("%d frames, ms min %.2f median %.2f max %.2f%n", t.size(),
                              t.get(0) / 1e6, t.get(t.size() / 2) / 1e6, t.get(t.size() - 1) / 1e6);
        System.out.println("phone host check: " + check.failures + " failure(s)");
        if (check.failures > 0) System.exit(1);
    }

    private void expect(boolean ok, String what) {
        if (ok) return;
        ++failures;
        System.out.println("FAILED: " + what);
    }

    private void run(String content, String data, Path script, Path expected)
            throws IOException, InterruptedException {
        TestActivity.nativeSurfaceSize(Math.round(WIDTH * SCALE_X), Math.round(HEIGHT * SCALE_Y));
        expect(TestActivity.nativeStart(data, content), "the game starts");
        picture = TestActivity.nativePicture();
        expect(picture != null && picture.isDirect() && picture.capacity() == WIDTH * HEIGHT * 4,
               "the picture is a direct buffer of 960x640 RGBA");
        if (picture == null) return;
        noteScene();
        for (String line : Files.readAllLines(script, StandardCharsets.UTF_8)) play(line.trim());
        compareWithHeadless(expected);
        backgroundAndBack(expected);
        refusedFromAnotherThread();
        TestActivity.nativeStop();
        expect(TestActivity.nativeRunningScene().isEmpty(), "no scene runs after the stop");
        expect(TestActivity.nativeFrame(FRAME) == -3, "a frame after the stop answers: no game");
    }

    private int frame() {
        long start = System.nanoTime();
        int status = TestActivity.nativeFrame(FRAME);
        frameNanos.add(System.nanoTime() - start);
        expect(status == -1, "the game keeps running (frame answered " + status + ")");
        noteScene();
        return status;
    }

    private void noteScene() {
        int entered = TestActivity.nativeScenesEntered();
        while (scenes.size() < entered) scenes.add(TestActivity.nativeRunningScene());
    }

    // Design points (y up) to surface pixels (y down).
    private static float px(String x) {
        return Float.parseFloat(x) * SCALE_X;
    }

    private static float py(String y) {
        return (HEIGHT - Float.parseFloat(y)) * SCALE_Y;
    }

    // The script commands this test's script uses; anything else is a failure, not a skip.
    private void play(String line) throws IOException {
        if (line.isEmpty() || line.startsWith("#")) return;
        String[] w = line.split("\\s+");
        switch (w[0]) {
            case "wait":
                for (long i = Math.round(Double.parseDouble(w[1]) / FRAME); i > 0; --i) frame();
                break;
            case "down":
                TestActivity.nativeTouchBegan(0, px(w[1]), py(w[2]));
                frame();
                break;
            case "move":
                TestActivity.nativeTouchMoved(0, px(w[1]), py(w[2]));
                frame();
                break;
            case "up":
                TestActivity.nativeTouchEnded(0, px(w[1]), py(w[2]));
                frame();
                break;
            case "tap":
                TestActivity.nativeTouchBegan(0, px(w[1]), py(w[2]));
                // A second finger on the way is not the one the game follows.
                TestActivity.nativeTouchBegan(1, 10, 10);
                frame();
                TestActivity.nativeTouchEnded(1, 10, 10);
                TestActivity.nativeTouchEnded(0, px(w[1]), py(w[2]));
                frame();
                break;
            case "key":
                expect(w[1].equals("back"), "only the back key is played: " + line);
                TestActivity.nativeBackKey();
                frame();
                break;
            case "snap":
                frame();
                comparePicture(new File(w[1]));
                break;
            default:
                expect(false, "a script command the phone host plays: " + line);
        }
    }

    private void comparePicture(File png) throws IOException {
        BufferedImage image = ImageIO.read(png);
        expect(image != null, "the headless host's picture " + png + " can be read");
        if (image == null) return;
        expect(image.getWidth() == WIDTH && image.getHeight() == HEIGHT, "the picture is 960x640");
        boolean alpha = image.getColorModel().hasAlpha();
        int differ = 0;
        String first = "";
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                int argb = image.getRGB(x, y);
                int at = (y * WIDTH + x) * 4;
                int r = picture.get(at) & 0xff, g = picture.get(at + 1) & 0xff;
                int b = picture.get(at + 2) & 0xff, a = picture.get(at + 3) & 0xff;
                boolean same = r == ((argb >> 16) & 0xff) && g == ((argb >> 8) & 0xff)
                        && b == (argb & 0xff) && (!alpha || a == ((argb >>> 24) & 0xff));
                if (!same && differ++ == 0)
                    first = " (first at " + x + "," + y + ": " + r + "," + g + "," + b + "," + a
                            + " against " + Integer.toHexString(argb) + ")";
            }
        }
        expect(differ == 0, "the picture is the headless host's: " + differ + " pixels differ"
                + first);
    }

    // The facts of the headless run, by kind, in their order.
    private static Map<String, List<String>> readExpected(Path expected) throws IOException {
        Map<String, List<String>> facts = new LinkedHashMap<>();
        for (String kind : new String[] {"scene", "call", "url", "page", "store"})
            facts.put(kind, new ArrayList<>());
        for (String line : Files.readAllLines(expected, StandardCharsets.UTF_8)) {
            int space = line.indexOf(' ');
            if (space < 0 || !facts.containsKey(line.substring(0, space))) continue;
            facts.get(line.substring(0, space)).add(line.substring(space + 1));
        }
        return facts;
    }

    private void compareWithHeadless(Path expected) throws IOException {
        Map<String, List<String>> facts = readExpected(expected);
        expect(!facts.get("scene").isEmpty() && !facts.get("call").isEmpty()
                       && !facts.get("page").isEmpty(),
               "the headless run reached scenes, called the host and showed a page");
        expect(scenes.equals(facts.get("scene")),
               "the scenes " + scenes + " are the headless host's " + facts.get("scene"));
        List<String> adCalls = new ArrayList<>(), urls = new ArrayList<>();
        List<String> pages = new ArrayList<>();
        for (String call : TestActivity.calls()) {
            if (call.startsWith("openURL ")) {
                urls.add(call.substring(8));
            } else if (call.startsWith("webViewLoadURL ")) {
                pages.add(call.substring(15));
            } else if (!call.startsWith("webView")) {
                adCalls.add(call);
            }
        }
        expect(adCalls.equals(facts.get("call")),
               "the host calls " + adCalls + " are the headless host's " + facts.get("call"));
        expect(urls.equals(facts.get("url")), "the links opened " + urls + " are the same");
        expect(pages.equals(facts.get("page")), "the web pages " + pages + " are the same");
        List<String> webView = new ArrayList<>();
        for (String call : TestActivity.calls())
            if (call.startsWith("webView")) webView.add(call);
        // The privacy page's 800 by 400 points at (75.26, 104.47), on a surface of 2 by 1.5.
        List<String> shown = new ArrayList<>();
        for (String page : facts.get("page")) {
            shown.add("webViewLoadURL " + page);
            shown.add("webViewSetRect 151 203 1600 600");
            shown.add("webViewHide");
        }
        expect(webView.equals(shown), "the web view " + webView + " is placed and hidden");
        for (String entry : facts.get("store")) {
            int space = entry.indexOf(' ');
            String key = entry.substring(0, space), value = entry.substring(space + 1);
            expect(value.equals(TestActivity.nativeStoredValue(key)),
                   "stored " + key + " is " + value + ", as headless (phone: "
                           + TestActivity.nativeStoredValue(key) + ")");
        }
        expect(TestActivity.nativeStoredValue("noSuchKeyEver") == null, "an unknown key is null");
    }

    private byte[] pictureBytes() {
        byte[] copy = new byte[picture.capacity()];
        picture.duplicate().get(copy);
        return copy;
    }

    private Map<String, String> stored(List<String> keys) {
        Map<String, String> values = new LinkedHashMap<>();
        for (String key : keys) values.put(key, TestActivity.nativeStoredValue(key));
        return values;
    }

    private void backgroundAndBack(Path expected) throws IOException {
        List<String> keys = new ArrayList<>();
        for (String entry : readExpected(expected).get("store"))
            keys.add(entry.substring(0, entry.indexOf(' ')));
        // The back key opens the exit dialog, whose opening is only under way after one frame.
        TestActivity.nativeBackKey();
        frame();
        int entered = TestActivity.nativeScenesEntered();
        String scene = TestActivity.nativeRunningScene();
        Map<String, String> before = stored(keys);
        int callsBefore = TestActivity.calls().size();
        byte[] frozen = pictureBytes();
        TestActivity.nativeEnterBackground();
        for (int i = 0; i < 60; ++i) frame();
        expect(Arrays.equals(frozen, pictureBytes()), "the background freezes the picture");
        TestActivity.nativeEnterForeground();
        expect(TestActivity.nativeScenesEntered() == entered
                       && TestActivity.nativeRunningScene().equals(scene),
               "the scene is the same after the background");
        expect(stored(keys).equals(before), "no key written by the background and back");
        expect(TestActivity.calls().size() == callsBefore, "no host call from the background");
        for (int i = 0; i < 30; ++i) frame();
        expect(!Arrays.equals(frozen, pictureBytes()), "the game moves again in the foreground");
        // And it still hears the back key: the dialog closes.
        TestActivity.nativeBackKey();
        for (int i = 0; i < 30; ++i) frame();
        expect(TestActivity.nativeScenesEntered() == entered, "no scene was built again");
    }

    private void refusedFromAnotherThread() throws InterruptedException {
        int entered = TestActivity.nativeScenesEntered();
        int[] status = new int[1];
        String[] scene = new String[1];
        Thread other = new Thread(() -> {
            status[0] = TestActivity.nativeFrame(FRAME);
            TestActivity.nativeBackKey();
            TestActivity.nativeTouchBegan(0, 100, 100);
            scene[0] = TestActivity.nativeRunningScene();
        }, "not-the-game");
        other.start();
        other.join();
        expect(status[0] == -2, "a frame from another thread is refused (" + status[0] + ")");
        expect(scene[0] != null && scene[0].isEmpty(), "a query from another thread answers nothing");
        expect(TestActivity.nativeScenesEntered() == entered && frame() == -1,
               "the game goes on after the refusals");
    }
}
