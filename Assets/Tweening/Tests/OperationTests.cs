// The transform operations' preparation: from-operations setting the start at once, the route
// reversal, Transforms copied, kicks forcing their curve and HaltTravel.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public static class OperationTests
    {
        [CorvaTest]
        public static IEnumerator FromOperationsJumpToTheStartAndTweenBack()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject parent = TweenSupport.Make("parent", new Vector3(10f, 0f, 0f));
            GameObject marker = TweenSupport.Make("marker", new Vector3(5f, 5f, 5f));
            GameObject child = TweenSupport.Make("child");
            child.transform.parent = parent.transform;
            child.transform.localPosition = new Vector3(1f, 0f, 0f);
            Tweener.TravelFrom(child, Tweener.BuildArgTable("place", marker.transform, "localcoords", true, "seconds", 0.1f));
            TweenSupport.Near(new Vector3(5f, 5f, 5f), child.transform.localPosition, 1e-5f, "the marker's world position as the local one");

            GameObject tall = TweenSupport.Make("tall");
            Tweener.SizeFrom(tall, Tweener.BuildArgTable("yaxis", 3f, "seconds", 0.1f));
            TweenSupport.Exactly(new Vector3(1f, 3f, 1f), tall.transform.localScale, "only y at once");

            GameObject turned = TweenSupport.Make("turned");
            Tweener.TurnFrom(turned, Tweener.BuildArgTable("angles", new Vector3(0f, 45f, 0f), "xaxis", 30f, "seconds", 0.1f));
            TweenSupport.SameAngles(new Vector3(0f, 45f, 0f), turned.transform.eulerAngles, 1e-3f, "xaxis ignored beside angles");

            GameObject looking = TweenSupport.Make("looking");
            looking.transform.eulerAngles = new Vector3(20f, 0f, 0f);
            Tweener.FaceFrom(looking, Tweener.BuildArgTable("facetarget", new Vector3(5f, 5f, 0f), "keepaxis", "yaxis", "seconds", 0.1f));
            TweenSupport.SameAngles(new Vector3(20f, 90f, 0f), looking.transform.eulerAngles, 1e-2f, "only the turn about y");
            Tweener face = TweenSupport.Only(looking);
            Assert.Equal("turn", face.kindWord, "a turn tween back");
            TweenSupport.SameAngles(new Vector3(20f, 0f, 0f), (Vector3)face.argTable["angles"], 1e-3f, "to the old rotation");

            yield return 12;
            Assert.Equal(0, Tweener.tweenTables.Count, "all ended");
            TweenSupport.Exactly(new Vector3(1f, 0f, 0f), child.transform.localPosition, "back where it stood");
            TweenSupport.Exactly(Vector3.one, tall.transform.localScale, "scale back");
            TweenSupport.SameAngles(Vector3.zero, turned.transform.eulerAngles, 1e-3f, "angles back");
            TweenSupport.SameAngles(new Vector3(20f, 0f, 0f), looking.transform.eulerAngles, 1e-3f, "rotation back");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TravelFromARouteRunsItBackToWhereTheObjectStood()
        {
            TweenSupport.Fresh();
            yield return 2;
            Vector3[] route = { new Vector3(0f, 0f, 5f), new Vector3(5f, 0f, 5f), new Vector3(5f, 0f, 0f) };
            GameObject away = TweenSupport.Make("away", new Vector3(-3f, 0f, 0f));
            Tweener.TravelFrom(away, Tweener.BuildArgTable("route", route, "seconds", 1f));
            Vector3[] longer = (Vector3[])TweenSupport.Only(away).argTable["route"];
            Assert.Equal(4, longer.Length, "the object's place added");
            TweenSupport.Exactly(new Vector3(-3f, 0f, 0f), longer[3], "as the last point");
            TweenSupport.Exactly(route[0], away.transform.position, "the object at the first point");
            Assert.True(route.Length == 3 && route[0] == new Vector3(0f, 0f, 5f), "the caller's route untouched");

            GameObject atEnd = TweenSupport.Make("at end", route[2]);
            Tweener.TravelFrom(atEnd, Tweener.BuildArgTable("route", route, "seconds", 1f));
            Assert.Equal(3, ((Vector3[])TweenSupport.Only(atEnd).argTable["route"]).Length, "no point added");
            TweenSupport.Exactly(route[0], atEnd.transform.position, "at the first point");

            GameObject[] marks = { TweenSupport.Make("m0", route[0]), TweenSupport.Make("m1", route[1]) };
            GameObject byMarks = TweenSupport.Make("by marks", route[1]);
            Tweener.TravelFrom(byMarks, Tweener.BuildArgTable("route", new[] { marks[0].transform, marks[1].transform }));
            Vector3[] points = (Vector3[])TweenSupport.Only(byMarks).argTable["route"];
            Assert.True(points.Length == 2 && points[0] == route[0] && points[1] == route[1], "Transforms give their positions");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TransformsAreCopiedKicksForceTheirCurveAndHaltTravelStopsATravelBy()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject marker = TweenSupport.Make("marker", new Vector3(1f, 2f, 3f));
            marker.transform.eulerAngles = new Vector3(0f, 30f, 0f);
            marker.transform.localScale = new Vector3(2f, 2f, 2f);
            GameObject copier = TweenSupport.Make("copier");
            Tweener.TravelTo(copier, Tweener.BuildArgTable("place", marker.transform, "seconds", 1f));
            TweenArgTable copied = TweenSupport.Only(copier).argTable;
            Assert.True(copied["place"] is Vector3 && (Vector3)copied["place"] == new Vector3(1f, 2f, 3f), "place");
            TweenSupport.SameAngles(new Vector3(0f, 30f, 0f), (Vector3)copied["angles"], 1e-3f, "angles");
            Assert.True((Vector3)copied["size"] == new Vector3(2f, 2f, 2f), "size");

            GameObject facer = TweenSupport.Make("facer");
            Tweener.FaceTo(facer, Tweener.BuildArgTable("facetarget", marker.transform, "seconds", 1f));
            TweenArgTable faced = TweenSupport.Only(facer).argTable;
            Assert.True(faced["facetarget"] is Transform && faced["place"] is Vector3 && faced["angles"] is Vector3, "the Transform stays, its pose beside it");

            GameObject kicked = TweenSupport.Make("kicked");
            Tweener.KickPlace(kicked, Tweener.BuildArgTable("extent", Vector3.one, "curve", CurveKind.Linear, "seconds", 1f));
            Tweener kick = TweenSupport.Only(kicked);
            Assert.Equal(CurveKind.Kick, kick.curveKind, "the caller's curve replaced");
            Assert.True(kick.easeFunction == null, "no curve function");

            GameObject running = TweenSupport.Make("running");
            Tweener.TravelTimes(running, new Vector3(5f, 0f, 0f), 10f);
            yield return 3;
            Tweener.HaltTravel(running);
            yield return 2;
            float x = running.transform.position.x;
            Assert.True(x > 0f && x < 5f, "stopped on its way: " + x);
            Assert.Equal(0, Tweener.Count(running), "both tweens gone");
            Assert.Equal(0, Tweener.tweenTables.FindAll(t => t["subject"] as GameObject == running).Count, "no table left");
            yield return 2;
            Assert.Equal(x, running.transform.position.x, "and nothing moves it");
            TweenSupport.Fresh();
        }
    }
}
