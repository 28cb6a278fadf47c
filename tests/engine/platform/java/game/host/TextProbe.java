package game.host;

// An activity that shows what text reached Java: each link as its UTF-16 units in hex, and a
// device id beyond plain ASCII; and an ad network that throws.
public final class TextProbe {
    private static final StringBuilder units = new StringBuilder();

    private TextProbe() {}

    public static void openURL(String url) {
        if (units.length() > 0) units.append(" | ");
        for (int i = 0; i < url.length(); ++i) {
            if (i > 0) units.append(' ');
            units.append(String.format("%04x", (int) url.charAt(i)));
        }
    }

    public static String getUniqueID() {
        return "id\u00e9\u0000\ud83d\ude00\ud800!";
    }

    public static void showAd(int kind) {
        throw new UnsupportedOperationException("no ad " + kind);
    }

    // Read and forgotten by the test.
    public static String takeUnits() {
        String all = units.toString();
        units.setLength(0);
        return all;
    }
}
