package game.host;

// An activity from an older app: no hideAd and no device id, and an ad network that throws.
public final class PartialActivity {
    private static int loads;

    private PartialActivity() {}

    public static void loadAd(int kind) {
        loads += kind;
    }

    public static void showAd(int kind) {
        throw new IllegalStateException("no ad to show for kind " + kind);
    }

    // Named like the real one but with the wrong signature, so it must not be found.
    public static int getUniqueID(int salt) {
        return salt;
    }

    public static int loads() {
        return loads;
    }
}
