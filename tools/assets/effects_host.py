"""Recipes of the page."""
RECIPES = {}
