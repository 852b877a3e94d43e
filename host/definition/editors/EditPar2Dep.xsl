<?xml version="1.0" encoding="UTF-8"?>
<!-- An advert record ("params") into an editor's binder document, for any editor: the editor's
     stylesheet imports this one and sets $fields to its table of fields. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/params | params">
    <xsl:variable name="record" select="."/>
    <!-- A table may name the area_id of its region (St Petersburg counts its areas from 5). -->
    <xsl:variable name="region" select="string($record/area_id) = '2' and not($fields/@region-area)
                                        or $fields/@region-area and string($record/area_id) = string($fields/@region-area)"/>
    <adapters>
      <xsl:for-each select="$fields/field">
        <xsl:variable name="value" select="string($record/*[local-name() = current()/@name])"/>
        <xsl:choose>
          <xsl:when test="@kind = 'area'">
            <adapter control="{@control}">
              <xsl:attribute name="text">
                <xsl:if test="string(number($value)) != 'NaN'"><xsl:value-of select="format-number($value div 10, '0.#')"/></xsl:if>
              </xsl:attribute>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'list' or @kind = 'street'">
            <!-- Region kinds may list other items (settlements instead of stations). -->
            <xsl:variable name="list" select="$fields/items[@name = current()/@items and not($region and current()/@region-items)]
                                              | $fields/items[$region and @name = current()/@region-items]"/>
            <adapter control="{@control}" id="{$value}">
              <xsl:if test="@kind = 'street'">
                <xsl:attribute name="text">
                  <xsl:variable name="typed" select="string($record/*[local-name() = current()/@text])"/>
                  <xsl:choose>
                    <xsl:when test="$typed != ''"><xsl:value-of select="$typed"/></xsl:when>
                    <xsl:otherwise><xsl:value-of select="$list/item[@id = $value]/@caption"/></xsl:otherwise>
                  </xsl:choose>
                </xsl:attribute>
              </xsl:if>
              <xsl:for-each select="$list/item"><item id="{@id}" caption="{@caption}"/></xsl:for-each>
              <xsl:if test="@from">
                <xsl:for-each select="$record/*[local-name() = current()/@from]/*">
                  <item id="{@ruid}" caption="{@name}"/>
                </xsl:for-each>
              </xsl:if>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'pair'">
            <!-- Two fields chosen together: the item's id is "first:second". -->
            <xsl:variable name="second" select="string($record/*[local-name() = current()/@second])"/>
            <adapter control="{@control}">
              <xsl:attribute name="id">
                <xsl:if test="$value != '' or $second != ''"><xsl:value-of select="concat($value, ':', $second)"/></xsl:if>
              </xsl:attribute>
              <xsl:for-each select="$fields/items[@name = current()/@items]/item"><item id="{@id}" caption="{@caption}"/></xsl:for-each>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'keep'"/>
          <xsl:otherwise>
            <adapter control="{@control}" text="{$value}"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <!-- What no control shows waits here for the way back. -->
      <keep>
        <xsl:for-each select="$fields/field[@kind = 'keep']">
          <xsl:copy-of select="$record/*[local-name() = current()/@name]"/>
        </xsl:for-each>
      </keep>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
