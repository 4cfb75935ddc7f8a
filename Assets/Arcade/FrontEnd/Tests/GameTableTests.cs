// The game table as the sessions and the front end read it: rows in game-key order, classes resolved
// from the scripts (a class not there yet leaves a null type), the look-ups, and the stored texts
// that replace the fixed ones with the feeds' line breaks made real.
using System;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class GameTableTests
    {
        [CorvaTest]
        public static void RowsFollowTheGameKeysAndNameTheirClasses()
        {
            GameRecord[] table = GameUtils.gameTable;
            Assert.Equal(16, table.Length);
            Assert.Equal(17, GameUtils.gameKeys.Length, "the sixteen games and the extra key");
            for (int i = 0; i < table.Length; i++)
            {
                Assert.Equal(GameUtils.gameKeys[i], table[i].sceneName, "row " + (i + 1));
                Assert.True(!string.IsNullOrEmpty(table[i].text2) && table[i].text4 != null, "row " + (i + 1) + " texts");
                if (table[i].sessionType != null && i < 12)
                    Assert.Equal(table[i].sceneName, table[i].sessionType.Name, "the class of the row's name");
            }
            Assert.Equal(typeof(Ostrak), table[7].sessionType, "row 8's session class is in the scripts");
            Type[] propGames = { typeof(BasketballGame), typeof(AlleyRollGame), typeof(AirHockeyTable), typeof(PoolGame) };
            for (int i = 0; i < 4; i++)
                Assert.Equal(propGames[i], table[12 + i].sessionType, "row " + (13 + i) + ": the prop game's class");
            foreach (int row in new[] { 3, 4, 6, 8 })
                Assert.Equal(table[row - 1].sceneName, table[row - 1].text2, "row " + row + ": text2 is the scene name");
            for (int row = 13; row <= 16; row++)
                Assert.Equal("", table[row - 1].text3, "row " + row + ": no text3");
            for (int i = 1; i < table.Length; i++)
                Assert.Equal(table[0].text5, table[i].text5, "one shared text5");
            Assert.Equal(table[0].text5, GameUtils.extraText5);
        }

        [CorvaTest]
        public static void TheShippedContentColumnAndItsLookups()
        {
            string[] keys =
            {
                "Kovix", "Dunvelo", "Skyrax", "Morbrel", "MorbrelVariant", "Plenzo", "Trovel", "Ostrak", "Saldrin",
                "Velgard", "Brixom", "Quendal", "HoopGame", "RollingBall", "PuckTable", "PoolTable",
            };
            bool[] shipped = { false, true, true, false, false, true, false, true, true, true, false, false, true, true, true, true };
            GameRecord[] table = GameUtils.gameTable;
            Assert.Equal(16, table.Length);
            for (int i = 0; i < 16; i++)
            {
                Assert.Equal(keys[i], table[i].sceneName, "row " + i + " in the table's order");
                Assert.Equal(shipped[i], table[i].contentShipped, "row " + i);
                Assert.Equal(shipped[i], GameUtils.IsContentShippedByKey(keys[i]), "by key " + keys[i]);
                if (table[i].sessionType != null)
                    Assert.Equal(shipped[i], GameUtils.IsContentShippedByType(table[i].sessionType), "by type " + keys[i]);
            }
            Assert.Equal("Ostrak", table[7].sceneName, "7 then 8");
            Assert.Equal("Saldrin", table[8].sceneName);
            Assert.Equal(true, GameUtils.IsContentShippedByType(typeof(Ostrak)));
            Assert.Equal(false, GameUtils.IsContentShippedByType(typeof(Kovix)));
            Assert.Equal(true, GameUtils.IsContentShippedByType(typeof(PoolGame)), "a mini-game's class");
            Assert.Equal(false, GameUtils.IsContentShippedByKey("NoSuchGame"), "an unknown key is found nowhere");
            Assert.Equal(false, GameUtils.IsContentShippedByKey("ostrak"), "ordinal");
            Assert.Equal(false, GameUtils.IsContentShippedByKey(null));
            Assert.Equal(false, GameUtils.IsContentShippedByType(typeof(string)));
            Assert.Equal(false, GameUtils.IsContentShippedByType(null));
            Assert.Equal(17, GameUtils.gameKeys.Length, "the sixteen keys and one more");
            for (int i = 12; i < 16; i++)
                Assert.Equal("", table[i].text3, "row " + i + ": no further text");
            Assert.Equal(2, GameUtils.editorScreenClass);
            Assert.Equal(false, GameUtils.analyticsEcho);
            Assert.Equal(false, GameUtils.fixedMiniGameScore);
            Assert.Equal(3, GameUtils.feedKeysA.Length);
            Assert.Equal(3, GameUtils.feedKeysB.Length);
        }

        [CorvaTest]
        public static void LookUpsFindTheFirstRowOrNothing()
        {
            GameRecord ostrak = GameUtils.GetGameRecord(typeof(Ostrak));
            Assert.Equal("Ostrak", ostrak.sceneName);
            Assert.Equal("Ostrak", GameUtils.FindText2(typeof(Ostrak)));
            Assert.Equal(null, GameUtils.FindText2(typeof(string)), "a type the table does not have");
            Assert.Equal(null, GameUtils.FindText2(null), "no type: not the rows whose class is missing");
            Assert.Equal(null, GameUtils.GetGameRecord(typeof(string)).sceneName, "no row: an empty record");

            // Records are copies: changing one leaves the table as it was.
            ostrak.text4 = "changed";
            Assert.True(GameUtils.gameTable[7].text4 != "changed", "a copy");

            string scene = Application.loadedLevelName;
            GameRecord loaded = GameUtils.GetGameRecordForLoadedScene();
            int row = Array.IndexOf(GameUtils.gameKeys, scene);
            if (row >= 0 && row < 16)
                Assert.Equal(scene, loaded.sceneName);
            else
                Assert.Equal(null, loaded.sceneName, "the test scene " + scene + " is no game's");
        }

        [CorvaTest]
        public static void StoredTextsReplaceTheFixedOnesWithTheirLineBreaks()
        {
            string[] keys =
            {
                "Kovix_text4", "Kovix_text5", "Plenzo_text4", "Plenzo_text5", "ArcadeRoom_text4", "ArcadeRoom_text5",
                "feedText_newsTitle", "feedText_newsBody", "feedText_newsButton",
            };
            string kovix4 = GameUtils.gameTable[0].text4;
            string plenzo4 = GameUtils.gameTable[5].text4;
            string plenzo5 = GameUtils.gameTable[5].text5;
            string extra5 = GameUtils.extraText5;
            string feed3 = GameUtils.feedText3;
            string text4 = GameUtils.gameTable[1].text4;
            try
            {
                PlayerPrefs.SetString("Kovix_text4", "Two\\nlines\\n");
                PlayerPrefs.SetString("Kovix_text5", "Now free");
                PlayerPrefs.SetString("Plenzo_text4", "");
                PlayerPrefs.SetString("ArcadeRoom_text4", "Room\\ntext");
                PlayerPrefs.SetString("feedText_newsTitle", "News");
                PlayerPrefs.SetString("feedText_newsBody", "a\\\\nb");
                GameUtils.RefreshGameTexts();
                Assert.Equal("Two\nlines\n", GameUtils.gameTable[0].text4, "every occurrence replaced");
                Assert.Equal("Now free", GameUtils.gameTable[0].text5);
                Assert.Equal(plenzo4, GameUtils.gameTable[5].text4, "an empty stored text does not count");
                Assert.Equal(plenzo5, GameUtils.gameTable[5].text5, "nothing stored");
                Assert.Equal(text4, GameUtils.gameTable[1].text4, "other rows keep theirs");
                Assert.Equal("Room\ntext", GameUtils.extraText4, "the extra key's text");
                Assert.Equal(extra5, GameUtils.extraText5);
                Assert.Equal("News", GameUtils.feedText1);
                Assert.Equal("a\\\nb", GameUtils.feedText2, "the two characters after a backslash");
                Assert.Equal(feed3, GameUtils.feedText3);

                // A later deletion leaves the replaced text: the stored ones only ever replace.
                PlayerPrefs.DeleteKey("Kovix_text4");
                GameUtils.RefreshGameTexts();
                Assert.Equal("Two\nlines\n", GameUtils.gameTable[0].text4);
            }
            finally
            {
                foreach (string key in keys)
                    PlayerPrefs.DeleteKey(key);
                GameUtils.gameTable[0].text4 = kovix4;
            }
        }
    }
}
